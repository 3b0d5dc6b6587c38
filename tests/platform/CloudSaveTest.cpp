// Cloud sign-in and the cloud copy: the credential sign-ins' outcomes, the posts (what, for whom, in which
// order), the check after a sign-in, the island reads of a restore and how they end, and the account
// deletion with its reset of the device.
#include "CloudAccountFixture.h"

#include "core/frame/SceneLoader.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/Component.h"
#include "engine/services/CloudAnalytics.h"
#include "platform/panels/SettingPanel.h"

#include <map>

namespace platformtest {
namespace {

using engine::CloudAuth;
using engine::CloudDocuments;
using game::GameData;
using game::MapState;

class CloudSaveTest : public CloudAccountFixture {};

// Counts the scenes it is asked to load and loads none.
class SceneRequests : public engine::Component, public game::SceneLoader {
public:
    // Takes the scene loader's slot, so requests made through it are counted here and the running
    // test keeps its scene.
    void Awake() override { game::SceneLoader::Slot().Register(this, this); }
    // Frees the slot again, so that it does not keep a pointer to a destroyed component.
    void OnDestroy() override { game::SceneLoader::Slot().Withdraw(this); }
    // Both ways of loading add to the same count, and the flags are ignored: a second request
    // would show as 2 whichever call made it.
    void LoadScene(const std::string& name, bool, bool) override { ++loads[name]; }
    void LoadSceneInstantly(const std::string& name) override { ++loads[name]; }
    // Reading a name nobody requested adds it with the value 0, so a missing load shows up as a
    // plain mismatch.
    std::map<std::string, int> loads;
};

TEST_F(CloudSaveTest, EachCredentialSignInReportsItsOutcome) {
    Start();
    using Call = std::function<void(game::FirebaseServiceController&, const std::string&,
                                    CloudAccountFixture::Outcome&)>;
    // Gives the three sign-ins one shape so that one loop can test them; Apple's takes a code and
    // a nonce besides the token.
    const std::map<std::string, Call> signIns = {
        {"facebook",
         [](auto& f, const std::string& t, Outcome& o) { f.SignInWithFBToken(t, o.Success(), o.Failure()); }},
        {"apple", [](auto& f, const std::string& t,
                     Outcome& o) { f.SignInWithAppleId(t, "code", "nonce", o.Success(), o.Failure()); }},
        {"google",
         [](auto& f, const std::string& t, Outcome& o) { f.SignInWithGoogle(t, o.Success(), o.Failure()); }},
    };
    // Uses the same keys as the table above: at(source) throws if a sign-in is added there but not
    // here.
    const std::map<std::string, const char*> providers = {
        {"facebook", CloudAuth::FACEBOOK}, {"apple", CloudAuth::APPLE}, {"google", CloudAuth::GOOGLE}};
    auto& auth = CloudAuth::Current();
    // Apply returns something only when it refuses a setting, so a false result means the setting
    // was taken.
    ASSERT_FALSE(auth.Apply("name", "Mai Tran"));
    ASSERT_FALSE(auth.Apply("email", "mai@example.com"));
    // A std::map is walked in key order: apple, facebook, google. Google's token is therefore the
    // last one used before the log is checked at the end.
    for (const auto& [source, signIn] : signIns) {
        SCOPED_TRACE(source);
        // A credential without a token cannot be built: the failure comes at once, with no detail.
        facade->firebaseUser.reset();
        Outcome atOnce;
        signIn(*facade, "", atOnce);
        EXPECT_EQ(atOnce.failures,
                  std::vector<std::string>{"SignInWithCredentialAsync encountered an error"});

        ASSERT_FALSE(auth.Apply("fail", "FirebaseException: the network is down"));
        Outcome faulted;
        signIn(*facade, "token-" + source, faulted);
        // No frame has been stepped yet, so a failure found here would mean the callback ran
        // inside the call itself.
        EXPECT_TRUE(faulted.failures.empty()) << "the outcome comes on a later frame";
        Frames(1);
        EXPECT_EQ(
            faulted.failures,
            std::vector<std::string>{"SignInWithCredentialAsync encountered an error: FirebaseException: the "
                                     "network is down"});
        EXPECT_FALSE(facade->firebaseUser);

        ASSERT_FALSE(auth.Apply("succeed", ""));
        Outcome signedIn;
        // Cleared so that the single "save_progress" event below can only come from this sign-in.
        engine::CloudAnalytics::Current().Clear();
        signIn(*facade, "token-" + source, signedIn);
        Frames(1);
        EXPECT_EQ(signedIn.successes, std::vector<std::string>{"Logged in successfully"});
        ASSERT_TRUE(facade->firebaseUser);
        // The expected id is worked out from provider and token, so a credential built for the
        // wrong provider would be noticed.
        EXPECT_EQ(facade->firebaseUser->userId,
                  CloudAuth::UserIdFor(providers.at(source), "token-" + source));
        EXPECT_EQ(facade->firebaseUser->displayName, "Mai Tran");
        EXPECT_EQ(facade->firebaseUser->email, "mai@example.com");
        EXPECT_EQ(facade->signInSource, source);
        const auto events = engine::CloudAnalytics::Current().EventsNamed("save_progress");
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].Text("source"), source);

        // A cancelled sign-in fails once and leaves the signed-in user as it was.
        const std::string before = Uid();
        ASSERT_FALSE(auth.Apply("cancel", ""));
        Outcome cancelled;
        signIn(*facade, "another-token", cancelled);
        // One frame more than an answer takes, so a second report would still be collected.
        Frames(2);
        EXPECT_EQ(cancelled.failures, std::vector<std::string>{"SignInWithCredentialAsync was canceled."});
        EXPECT_TRUE(cancelled.successes.empty());
        EXPECT_EQ(Uid(), before);
        // Ends the "cancel" setting before the next round.
        ASSERT_FALSE(auth.Apply("succeed", ""));
    }
    // The sign-out ends the session only; the game forgets the user at the overlay's log-out.
    facade->SignOutAuth();
    EXPECT_FALSE(auth.currentUser());
    EXPECT_TRUE(facade->IsSignedIn());
    EXPECT_FALSE(log.Contains("token-google")) << "tokens are never logged";
}

TEST_F(CloudSaveTest, AFirstSignInWithoutACloudCopyPostsEveryIsland) {
    Start();
    SignIn();
    Data().level = 7;
    // Posting all islands may load more of them, so the size is kept as a lower bound and not as
    // an exact count.
    const std::size_t loaded = Data().maps.size();
    Outcome check;
    facade->SaveDataToDatabase(check.Saved(), check.Failure());
    Frames(1);
    EXPECT_EQ(check.successes, std::vector<std::string>{"Data has saved"});
    // An optional that was never set does not equal true, so this also fails when the callback did
    // not run.
    EXPECT_EQ(check.firstTime, true);
    EXPECT_EQ(CollectionsOf(Uid()), AllCollections());
    auto main = engine::JsonRecord::FromJson<GameData>(*DocumentData("Main", Uid()));
    ASSERT_TRUE(main);
    EXPECT_EQ(main->level, 7);
    // The islands are taken out of "Main" before it is written; the text must show an empty list,
    // not merely parse.
    EXPECT_NE(DocumentData("Main", Uid())->find("\"maps\":[]"), std::string::npos);
    for (int id = 1; id <= game::ConfigWrapperMap::MaxMap(); ++id) {
        auto island =
            engine::JsonRecord::FromJson<MapState>(*DocumentData("Map_" + std::to_string(id), Uid()));
        ASSERT_TRUE(island) << id;
        // Each document must hold the island its name says, so a list shifted by one would fail
        // here.
        EXPECT_EQ(island->id, id);
    }
    EXPECT_GE(Data().maps.size(), loaded) << "the loaded islands are put back after the post";
    for (const auto& map : Data().maps)
        EXPECT_TRUE(map);
}

TEST_F(CloudSaveTest, APausePostWritesMainAndTheCurrentIslandForTheSignedInUserOnly) {
    Start();
    // Without a user the post ends with a log entry and writes no document.
    facade->PostData(false);
    EXPECT_TRUE(log.Contains("firebaseUser or firebaseUser.UserId is null"));
    EXPECT_TRUE(CloudDocuments::List(Documents()).empty());

    SignIn();
    // Copied before the post, because the list is taken out while "Main" is written: an island
    // lost or put back in another place would show.
    const auto islands = Data().maps;
    // With false only "Main" and the current island are posted; true posts every island.
    facade->PostData(false);
    EXPECT_EQ(CollectionsOf(Uid()),
              (std::vector<std::string>{"Main",
                                        "Map_" + std::to_string(game::PlayerPrefController::CurrentMap())}));
    EXPECT_EQ(Data().maps, islands) << "the same islands, in the same order";
}

TEST_F(CloudSaveTest, APostLandsUnderTheUserSignedInWhenItWasMade) {
    Start();
    SignIn("first-account");
    const std::string first = Uid();
    // The settings' sign-out: the whole save for the user still signed in, the log-out a frame later.
    auto* settings = engine::GameObject::Create("SettingPanel")->AddComponent<game::SettingPanel>();
    settings->OnClickLogout();
    EXPECT_TRUE(facade->IsSignedIn());
    Frames(2);
    EXPECT_FALSE(facade->IsSignedIn());
    // Another user is signed in without first waiting for the earlier writes. A post that looked
    // up the user only when written would land under this second account.
    SignIn("second-account");
    EXPECT_EQ(CollectionsOf(first), AllCollections());
    EXPECT_TRUE(CollectionsOf(Uid()).empty());
}

TEST_F(CloudSaveTest, TwoPostsCloseTogetherLeaveTheNewerCopy) {
    Start();
    SignIn();
    // Levels 5 and 7 are posted with the current island only, level 6 with all islands. No frame
    // or wait lies between them, so the writes have to keep the order of the calls.
    for (int level : {5, 6, 7}) {
        Data().level = level;
        facade->PostData(level == 6);
    }
    // DocumentData waits for the queue to empty, so this is what remains after the third post.
    auto main = engine::JsonRecord::FromJson<GameData>(*DocumentData("Main", Uid()));
    ASSERT_TRUE(main);
    EXPECT_EQ(main->level, 7);
    // Counts calls to PostData, not documents: three posts, although the middle one wrote every
    // island.
    EXPECT_EQ(facade->cloudPosts, 3);
}

// A cloud copy of level 9 with 42 gems, written when the design had two islands.
void PutOlderCopy(const std::string& uid) {
    GameData cloud;
    cloud.level = 9;
    // The gems are the "ss_001" entry. They stand second and differ from the first amount, so a
    // chooser that took the first entry would show 10.
    cloud.inventory = {game::CountObject("ss_000", 10), game::CountObject("ss_001", 42)};
    CloudAccountFixture::PutDocument("Main", uid, engine::JsonRecord::ToJson(cloud));
    // Island 2 is written before island 1, so the order 1, 2 expected after the restore cannot
    // come from the order of writing.
    for (int id : {2, 1})
        CloudAccountFixture::PutDocument("Map_" + std::to_string(id), uid,
                                         engine::JsonRecord::ToJson(MapState::CreateNew(id)));
}

TEST_F(CloudSaveTest, ACopyOlderThanAddedIslandsRestoresTheIslandsItHasInOrder) {
    Start();
    // With only two islands in the design the copy would be complete and the test would prove
    // nothing.
    ASSERT_GT(game::ConfigWrapperMap::MaxMap(), 2) << "the design has islands the copy lacks";
    SignIn();
    PutOlderCopy(Uid());
    Outcome check;
    facade->SaveDataToDatabase(check.Saved(), check.Failure());
    Frames(1);
    EXPECT_EQ(check.successes, std::vector<std::string>{"Data has loaded"});
    EXPECT_EQ(check.firstTime, false);
    game::ChooseDataPanel* chooser = game::ChooseDataPanel::ExistingInstance();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->IsWaiting());
    EXPECT_EQ(chooser->popup.Get()->transform().localScale.x, 0) << "the choice stays invisible";
    // One island a frame, one after another.
    Frames(game::ConfigWrapperMap::MaxMap() - 1);
    EXPECT_TRUE(chooser->IsWaiting());
    Frames(1);
    EXPECT_FALSE(chooser->IsWaiting());
    ASSERT_TRUE(chooser->cloudGameData);
    std::vector<int> ids;
    for (const auto& map : chooser->cloudGameData->maps)
        ids.push_back(map->id);
    // Islands the copy lacks are left out of the list; they are not filled with null, which the
    // loop above would stumble over.
    EXPECT_EQ(ids, (std::vector<int>{1, 2}));
    EXPECT_EQ(chooser->textLevelCloud.Get()->text, "Lv. 9");
    EXPECT_EQ(chooser->textGemCloud.Get()->text, "42");
    EXPECT_EQ(chooser->textLevelLocal.Get()->text, "Lv. " + std::to_string(Data().level));
    // Opening the chooser only reads: a post would have added the missing islands to the cloud.
    EXPECT_EQ(CollectionsOf(Uid()), (std::vector<std::string>{"Main", "Map_1", "Map_2"}))
        << "nothing was posted";
}

TEST_F(CloudSaveTest, AnIslandReadThatFailsEndsTheRestoreAndKeepsBothSaves) {
    Start();
    SignIn();
    for (const std::string setting : {"fail", "cancel", "unreadable"}) {
        SCOPED_TRACE(setting);
        PutOlderCopy(Uid());
        // Valid JSON, but with a text where the island's id should be a number, so the read itself
        // succeeds and the conversion is what fails.
        if (setting == "unreadable") PutDocument("Map_2", Uid(), R"({"id":"two"})");
        Outcome check;
        facade->SaveDataToDatabase(check.Saved(), check.Failure());
        Frames(1);
        game::ChooseDataPanel* chooser = game::ChooseDataPanel::ExistingInstance();
        ASSERT_TRUE(chooser && chooser->IsWaiting());
        // Emptied while the island reads are still under way, so anything found at the end must
        // have come from this round.
        chooser->cloudGameData.reset();
        // Set only now, after "Main" has been read. Set earlier, it would fail the check itself
        // and the chooser would not be waiting.
        if (setting == "fail") {
            ASSERT_FALSE(CloudDocuments::Current().Apply("fail", "UNAVAILABLE"));
        } else if (setting == "cancel") {
            ASSERT_FALSE(CloudDocuments::Current().Apply("cancel", ""));
        }
        log.Clear();
        // Runs for a time and not a number of frames, so that the failure and the closing of the
        // popup both fit in.
        engine.RunSeconds(2);
        EXPECT_FALSE(chooser->gameObject()->activeSelf()) << "the waiting chooser closed";
        EXPECT_FALSE(chooser->cloudGameData) << "nothing was offered";
        EXPECT_TRUE(log.Contains("The cloud save could not be restored"));
        // The next round has to read "Main" again, which the failing setting would prevent.
        ASSERT_FALSE(CloudDocuments::Current().Apply("succeed", ""));
        EXPECT_EQ(CollectionsOf(Uid()), (std::vector<std::string>{"Main", "Map_1", "Map_2"}));
    }
}

TEST_F(CloudSaveTest, TheCheckFailsWhenTheCloudCopyCannotBeRead) {
    Start();
    Outcome signedOut;
    // Without a user the failure comes inside the call; no frame is stepped before it is checked.
    facade->SaveDataToDatabase(signedOut.Saved(), signedOut.Failure());
    EXPECT_EQ(signedOut.failures, std::vector<std::string>{"Can't connect to database."});
    SignIn();
    const struct {
        const char* setting;
        const char* value;
        const char* failure;
    } cases[] = {
        {"fail", "PERMISSION_DENIED", "Can't connect to database: PERMISSION_DENIED"},
        // Cancelled counts as faulted: the overlay is told rather than left to time out.
        {"cancel", "", "Can't connect to database: the read was cancelled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        ASSERT_FALSE(CloudDocuments::Current().Apply(c.setting, c.value));
        Outcome check;
        facade->SaveDataToDatabase(check.Saved(), check.Failure());
        Frames(1);
        EXPECT_EQ(check.failures, std::vector<std::string>{c.failure});
        EXPECT_TRUE(check.successes.empty());
    }
    // A "Main" that does not read is no cloud copy to offer, and is not written over either.
    ASSERT_FALSE(CloudDocuments::Current().Apply("succeed", ""));
    PutDocument("Main", Uid(), "{broken");
    Outcome broken;
    facade->SaveDataToDatabase(broken.Saved(), broken.Failure());
    Frames(1);
    // Only the number of failures is fixed here, not the wording.
    ASSERT_EQ(broken.failures.size(), 1u);
    // Treating the damaged copy as absent would have posted the local game over it, and the text
    // would have changed.
    EXPECT_EQ(*DocumentData("Main", Uid()), "{broken");
}

TEST_F(CloudSaveTest, DeletingTheAccountResetsOnlyTheSaveFilesOfTheDevice) {
    Start();
    // Takes the scene requests, so the deletion's "Reset" is counted and the test can go on
    // looking at the device.
    auto* requests = engine::GameObject::Create("Scenes")->AddComponent<SceneRequests>();
    engine::GameObject::DontDestroyOnLoad(requests->gameObject());
    SignIn();
    // Fills every collection, so that the check after the deletion covers the islands and not just
    // "Main".
    facade->PostData(true);
    ASSERT_EQ(CollectionsOf(Uid()), AllCollections());
    const std::string uid = Uid();
    // Marks the old game: level 1 at the end can then only belong to a new one.
    Data().level = 12;
    controller->SaveData(true);
    ASSERT_TRUE(controller->CheckSaveData(true));
    // The files must be on disk before the failing deletion, since the test then looks for
    // "data.dat".
    controller->WaitForPendingWrites();
    // Two of these must go, "MAP_9.dat.prev" and "ads_data.dat". The other three test the limits
    // of the match: two lie in a subfolder and one only begins its ending with ".dat".
    for (const char* file :
         {"x.dat/notes.txt", "x.dat/MAP_1.dat", "MAP_9.dat.prev", "ads_data.dat", "notes.datx"})
        ASSERT_TRUE(engine::DataFolder::Write(file, "kept?"));
    engine::PlayerPrefs::SetString("some_key", "v");
    ASSERT_TRUE(engine::SecureStore::Set(game::GoogleSignInController::TOKEN_KEY, "stored-token"));

    // A deletion of "Main" that fails leaves the device as it was.
    ASSERT_FALSE(CloudDocuments::Current().Apply("fail", "UNAVAILABLE"));
    facade->DeleteAccount();
    Frames(1);
    EXPECT_TRUE(log.Contains("can't delete data"));
    EXPECT_TRUE(engine::DataFolder::Exists("data.dat"));
    EXPECT_TRUE(facade->IsSignedIn());

    ASSERT_FALSE(CloudDocuments::Current().Apply("succeed", ""));
    facade->DeleteAccount();
    Frames(1);
    // The reset may leave file work queued; waiting first means the folder is looked at in its
    // final state.
    controller->WaitForPendingWrites();
    EXPECT_TRUE(CollectionsOf(uid).empty());
    EXPECT_FALSE(facade->IsSignedIn());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("some_key"));
    EXPECT_FALSE(engine::SecureStore::Has(game::GoogleSignInController::TOKEN_KEY));
    EXPECT_EQ(Data().level, 1) << "a new game";
    for (const char* gone : {"MAP_9.dat.prev", "ads_data.dat"})
        EXPECT_FALSE(engine::DataFolder::Exists(gone)) << gone;
    // Only the folder's own save files go: a folder whose name contains ".dat" keeps what it holds.
    for (const char* kept : {"x.dat/notes.txt", "x.dat/MAP_1.dat", "notes.datx"})
        EXPECT_TRUE(engine::DataFolder::Exists(kept)) << kept;
    // Exactly one: the failed attempt must not have asked for the reset, or the count would be 2.
    EXPECT_EQ(requests->loads["Reset"], 1);
}

} // namespace
} // namespace platformtest
