// The account popups on island 1: the sign-in choice and its providers, the save chooser's two choices
// (the cloud save replacing the device's through "Reset", the device's going over the cloud copy), and the
// HUD's avatar icon with its dot and the avatar picker.
#include "IslandFixture.h"
#include "core/container/Message.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/save/PlayerPrefController.h"
#include "data/save/SaveFile.h"
#include "data/tables/ConfigWrapperMap.h"
#include "engine/io/DataFolder.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/serial/JsonRecord.h"
#include "engine/services/CloudDocuments.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "platform/AccountTransactionController.h"
#include "platform/FacebookController.h"
#include "platform/FirebaseServiceController.h"
#include "platform/panels/AvatarElement.h"
#include "platform/panels/ChooseDataPanel.h"
#include "platform/panels/LoginPanel.h"
#include "platform/panels/PanelAvatar.h"
#include "platform/panels/SetAvatar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace game;

namespace {

// Missing and inactive both count as not shown. Only the object's own activeSelf flag is read, so
// an inactive parent goes unnoticed.
bool Shown(const engine::WeakRef<engine::GameObject>& part) {
    return part.Get() != nullptr && part.Get()->activeSelf();
}
// A lost frame gives -1, which can pass neither for the closed scale 0 nor for the open scale 1.
float ScaleOf(const engine::WeakRef<engine::GameObject>& frame) {
    return frame.Get() != nullptr ? frame.Get()->transform().localScale.x : -1;
}
std::string AddressOf(const engine::WeakRef<engine::Image>& image) {
    if (image.Get() == nullptr) return "<no image>";
    const engine::SpritePtr& sprite = image.Get()->sprite;
    return sprite ? sprite->address : std::string("<no picture>");
}
std::string TextOf(const engine::WeakRef<engine::Text>& text) {
    return text.Get() ? static_cast<const std::string&>(text.Get()->text) : std::string("<none>");
}

// The record "data.dat" holds now; none when it is absent or does not read.
std::optional<GameData> SavedRecord() {
    auto bytes = engine::DataFolder::ReadAll("data.dat");
    if (!bytes) return std::nullopt;
    auto json = SaveFile::Decode(*bytes);
    if (!json) return std::nullopt;
    return engine::JsonRecord::FromJson<GameData>(*json);
}

// What the cloud choice announces, in order, with the level "data.dat" held when the record was replaced.
class ReplaceListener : public IMessageHandle {
public:
    // Handle runs inside the send: the test unsubscribes right after its clicks without running a
    // frame, so whatever is heard was delivered during them. Reading the file and the scene here
    // therefore shows their state at the moment of the announcement, not after the restart.
    void Handle(const Message& message) override {
        if (message.type == ZelMessageType::OnDataChange) {
            heard.push_back(message.Payload<ZelMessageType::OnDataChange>().instant ? "OnDataChange[true]"
                                                                                    : "OnDataChange");
        } else if (message.type == ZelMessageType::OnReplaceData) {
            heard.emplace_back("OnReplaceData");
            const auto saved = SavedRecord();
            // -1 means the file gave no record at the announcement; the initial 0 means the
            // announcement never came.
            savedLevel = saved ? saved->level : -1;
            sceneAtReplace = engine::Engine::Current().activeScene()->name();
        }
    }
    std::vector<std::string> heard;
    int savedLevel = 0;
    std::string sceneAtReplace;
};

// Brings up island 1 for each test. Start must run before SignIn, which uses the facade pointer
// that Start fills in.
class AccountPanelsTest : public testsupport::IslandFixture {
protected:
    // beforeIsland is handed on to RunToIsland, for a test that has to set saved values ahead of
    // the island's objects.
    void Start(const std::function<void(MapState&)>& beforeIsland = {}) {
        ASSERT_NO_FATAL_FAILURE(RunToIsland(beforeIsland));
        engine.RunSeconds(1);
        facade = FirebaseServiceController::Instance();
        ASSERT_NE(facade, nullptr);
    }
    // The callback writes to a local variable, so the two frames run before the method returns,
    // and the assertion demands that the answer came within them.
    void SignIn() {
        bool done = false;
        facade->SignInWithGoogle("gid.account-panels", [&done](const std::string&) { done = true; }, {});
        engine.RunFrames(2);
        ASSERT_TRUE(done && facade->IsSignedIn());
    }
    // The device's record as a cloud copy would bring it, at level 9 and without gems.
    static std::shared_ptr<GameData> CloudCopy() {
        // Going through JSON gives a separate record, so the edits below leave the live game data
        // alone.
        const GameData* live = ManagerContainer::FindManager<DataController>()->gameData();
        auto copy = engine::JsonRecord::FromJson<GameData>(engine::JsonRecord::ToJson(*live));
        EXPECT_TRUE(copy);
        if (!copy) return nullptr;
        copy->level = 9;
        // The gem entry is removed instead of set to 0, so the chooser has to cope with a record
        // that has no such entry.
        std::erase_if(copy->inventory, [](const CountObject& c) { return c.id == DataWrapperItem::GEM; });
        return std::make_shared<GameData>(std::move(*copy));
    }
    // The index is the avatar number, with cell 0 for the profile picture. at() throws for an
    // index past the end.
    static AvatarElement* Cell(int index) { return PanelAvatar::Instance()->elements.at(index).Get(); }
    // The search goes by type alone, so the test looks the icon up before it creates a second
    // SetAvatar.
    static SetAvatar* HudIcon() { return engine::Engine::Current().FindObjectOfType<SetAvatar>(); }

    FirebaseServiceController* facade = nullptr;
};

TEST_F(AccountPanelsTest, TheSignInChoiceHidesAppleAtEveryOpeningAndEachProviderSignsInAndCloses) {
    Start();
    LoginPanel* login = LoginPanel::Instance();
    ASSERT_NE(login, nullptr);
    // Two rounds, since a button hidden just once would come back: each round switches it on again
    // and expects Show itself to hide it.
    for (int opening = 0; opening < 2; ++opening) {
        login->btnSignInApple.Get()->SetActive(true); // whatever the scene sets
        login->Show();
        EXPECT_FALSE(Shown(login->btnSignInApple)) << "opening " << opening;
        EXPECT_EQ(ScaleOf(login->popup), 0);
        engine.RunSeconds(0.5);
        EXPECT_FLOAT_EQ(ScaleOf(login->popup), 1) << "open in 0.5 s";
        login->OnClickClose();
        // The two waits bracket the closing time: still active 0.4 s after the click, gone by 0.55
        // s.
        engine.RunSeconds(0.4);
        EXPECT_TRUE(login->gameObject()->activeSelf()) << "still closing";
        engine.RunSeconds(0.15);
        EXPECT_FALSE(login->gameObject()->activeSelf());
    }
    // Pairing the name with a member pointer lets both providers run through the same steps; the
    // name is also the value expected in signInSource.
    struct Case {
        const char* provider;
        void (LoginPanel::*click)();
    };
    for (const Case& c :
         {Case{"google", &LoginPanel::OnClickSignInGG}, Case{"facebook", &LoginPanel::OnClickSignInFB}}) {
        SCOPED_TRACE(c.provider);
        // The second round would otherwise begin signed in from the first. Instance() may give
        // null, in which case nothing is logged out and the assertion below decides.
        if (auto* overlay = AccountTransactionController::Instance()) {
            overlay->Close();
            overlay->LogOut();
        }
        ASSERT_FALSE(facade->IsSignedIn());
        login->Show();
        engine.RunSeconds(0.5);
        (login->*c.click)();
        engine.RunSeconds(3);
        EXPECT_FALSE(login->gameObject()->activeSelf()) << "the popup closed";
        EXPECT_TRUE(facade->IsSignedIn());
        EXPECT_EQ(facade->signInSource, c.provider);
    }
}

TEST_F(AccountPanelsTest, KeepingTheCloudSaveWritesItBeforeTheGameRestartsFromIt) {
    Start();
    SignIn();
    ChooseDataPanel* chooser = ChooseDataPanel::Instance();
    ASSERT_NE(chooser, nullptr);
    const int deviceGems = DataWrapperItem::Gem();
    // Wait opens the chooser at scale 0 before the record is there; Show with the record ends the
    // waiting and starts the opening.
    chooser->Wait();
    EXPECT_TRUE(chooser->IsWaiting());
    EXPECT_EQ(ScaleOf(chooser->popup), 0) << "the choice stays invisible while the islands load";
    chooser->Show(CloudCopy());
    EXPECT_FALSE(chooser->IsWaiting());
    EXPECT_EQ(TextOf(chooser->textLevelLocal), "Lv. " + std::to_string(DataWrapperInfo::Level()));
    EXPECT_EQ(TextOf(chooser->textGemLocal), std::to_string(deviceGems));
    EXPECT_EQ(TextOf(chooser->textLevelCloud), "Lv. 9");
    EXPECT_EQ(TextOf(chooser->textGemCloud), "0") << "a cloud save without gems";
    engine.RunSeconds(0.5);
    EXPECT_FLOAT_EQ(ScaleOf(chooser->popup), 1);

    ReplaceListener listener;
    auto* bus = ManagerContainer::FindManager<MessageManager>();
    bus->AddSubscriber(ZelMessageType::OnDataChange, &listener);
    bus->AddSubscriber(ZelMessageType::OnReplaceData, &listener);
    // No frame runs between the three clicks. The listener's exact list of two messages shows that
    // the first choice shuts out both a repeat and the opposite choice.
    chooser->OnClickCloud();
    chooser->OnClickCloud(); // a second tap before the close
    chooser->OnClickLocal();
    // The listener is a local object, so it has to leave the bus before the test ends; doing it
    // here also keeps messages from the restart out of the list.
    bus->RemoveSubscriber(ZelMessageType::OnDataChange, &listener);
    bus->RemoveSubscriber(ZelMessageType::OnReplaceData, &listener);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"OnDataChange[true]", "OnReplaceData"}));
    EXPECT_EQ(listener.savedLevel, 9) << "data.dat holds the cloud save before the restart";
    EXPECT_EQ(listener.sceneAtReplace, "MAP_1");

    bool sawReset = false;
    // MAP_1 is already active on entry, so the loop can't end on that alone: it must first have
    // seen the Reset scene. The flag stays set because Reset may be gone by the time the island is
    // back. MapManager must exist too, and after 900 frames the loop gives up, so a restart that
    // never comes fails below instead of hanging.
    for (int i = 0;
         i < 900 && !(sawReset && engine.activeScene()->name() == "MAP_1" && MapManager::Instance()); ++i) {
        sawReset = sawReset || engine.GetSceneByName("Reset") != nullptr;
        Frames(1);
    }
    EXPECT_TRUE(sawReset);
    ASSERT_EQ(engine.activeScene()->name(), "MAP_1");
    EXPECT_EQ(DataWrapperInfo::Level(), 9);
    EXPECT_EQ(DataWrapperItem::Gem(), 0);
    // The file is read a second time, after the restart, to show that starting the game did not
    // write the device's old record back over it.
    const auto saved = SavedRecord();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->level, 9);
}

TEST_F(AccountPanelsTest, KeepingTheDevicePostsEveryIslandOnceAndTheGameGoesOn) {
    Start();
    SignIn();
    ChooseDataPanel* chooser = ChooseDataPanel::Instance();
    chooser->Show(CloudCopy());
    engine.RunSeconds(0.5);
    const int level = DataWrapperInfo::Level();
    // The count need not be zero after signing in, so later checks compare with this value: the
    // three clicks may add just one.
    const int postsBefore = facade->cloudPosts;
    chooser->OnClickLocal();
    chooser->OnClickLocal();
    chooser->OnClickCloud();
    EXPECT_EQ(facade->cloudPosts, postsBefore + 1);
    engine.RunSeconds(1);
    EXPECT_FALSE(chooser->gameObject()->activeSelf());
    EXPECT_EQ(engine.activeScene()->name(), "MAP_1");
    EXPECT_EQ(engine.GetSceneByName("Reset"), nullptr) << "no restart";
    EXPECT_EQ(DataWrapperInfo::Level(), level) << "the device save stays";
    // The documents go out through an ordered writer, so the folder is listed only once its queue
    // has drained; without the wait, the listing could miss late ones.
    engine::OrderedFileWriter::Instance().WaitUntilIdle();
    const auto documents = engine::CloudDocuments::List(engine::CloudDocuments::Current().Folder());
    for (int id = 1; id <= ConfigWrapperMap::MaxMap(); ++id) {
        const std::string name = "Map_" + std::to_string(id) + "/" + facade->firebaseUser->userId;
        EXPECT_NE(std::find(documents.begin(), documents.end(), name), documents.end()) << name;
    }
    const auto main = engine::CloudDocuments::Read(engine::CloudDocuments::Current().Folder(), "Main",
                                                   facade->firebaseUser->userId);
    ASSERT_TRUE(main && main->count("data"));
    const auto posted = engine::JsonRecord::FromJson<GameData>(main->at("data"));
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->level, level);

    // Closing without a choice changes neither save.
    chooser->Show(CloudCopy());
    engine.RunSeconds(0.5);
    chooser->OnClickClose();
    engine.RunSeconds(0.6);
    EXPECT_FALSE(chooser->gameObject()->activeSelf());
    EXPECT_EQ(facade->cloudPosts, postsBefore + 1);
    EXPECT_EQ(DataWrapperInfo::Level(), level);
}

TEST_F(AccountPanelsTest, TheAvatarFallsBackToOneMarksTheChosenCellAndTheDotGoesOnceThePickerOpened) {
    // Index 0 asks for a profile picture that is not there, and the deleted status key stands for
    // a picker never opened. Both are set before the island loads, so the HUD icon starts from
    // them.
    Start([](MapState&) {
        PlayerPrefController::SetAvatarIndex(0);
        engine::PlayerPrefs::DeleteKey(SetAvatar::STATUS_KEY);
    });
    engine.RunFrames(2);
    SetAvatar* hud = HudIcon();
    ASSERT_NE(hud, nullptr);
    // The fallback is written back: the stored index itself changes from 0 to 1, not just the
    // picture shown.
    EXPECT_EQ(PlayerPrefController::AvatarIndex(), 1) << "index 0 without a profile picture";
    EXPECT_EQ(AddressOf(hud->avatarIcon), "Icons/avatar_1.png");
    EXPECT_TRUE(Shown(hud->iconStatus));
    auto* bus = ManagerContainer::FindManager<MessageManager>();
    bus->SendMessage(Message::Of<ZelMessageType::OnChangeAvatar>());
    EXPECT_TRUE(Shown(hud->iconStatus)) << "the dot stays until the picker has opened";

    hud->OnClickOpenAvatarPanel();
    PanelAvatar* picker = PanelAvatar::Instance();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(engine::PlayerPrefs::GetString(SetAvatar::STATUS_KEY, ""), "false");
    EXPECT_FALSE(Shown(hud->iconStatus));
    engine.RunSeconds(0.5);
    EXPECT_FLOAT_EQ(ScaleOf(picker->popup), 1);
    ASSERT_GE(picker->elements.size(), 12u) << "avatar 0 and the numbered 1 to 11";
    EXPECT_FALSE(Cell(0)->gameObject()->activeSelf()) << "no profile picture: cell 0 hidden";
    for (int i = 1; i < static_cast<int>(picker->elements.size()); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(AddressOf(Cell(i)->icon), "Icons/" + AvatarSpriteName(i) + ".png");
        EXPECT_EQ(Shown(Cell(i)->highlight), i == 1);
        EXPECT_EQ(Shown(Cell(i)->tick), i == 1);
    }

    Cell(4)->OnClickSelected();
    EXPECT_EQ(PlayerPrefController::AvatarIndex(), 4);
    EXPECT_TRUE(Shown(Cell(4)->highlight) && Shown(Cell(4)->tick));
    EXPECT_FALSE(Shown(Cell(1)->highlight) || Shown(Cell(1)->tick)) << "the cell chosen before is cleared";
    engine.RunSeconds(1);
    EXPECT_TRUE(picker->gameObject()->activeSelf()) << "the picker stays open";
    EXPECT_EQ(AddressOf(hud->avatarIcon), "Icons/avatar_4.png");
    EXPECT_FALSE(Shown(hud->iconStatus));

    // Once seen, a new icon starts without its dot.
    auto* again = engine::GameObject::Create("AnotherAvatarIcon");
    auto* icon = again->AddComponent<SetAvatar>();
    auto* dot = engine::GameObject::Create("Dot", again);
    icon->iconStatus = dot;
    engine.RunFrames(1);
    EXPECT_FALSE(dot->activeSelf());
    engine::Object::Destroy(again);

    // A profile picture: index 0 shows it on the HUD, and the picker's cell 0 appears with it.
    FacebookController* facebook = FacebookController::Instance();
    ASSERT_NE(facebook, nullptr);
    auto picture = std::make_shared<engine::Sprite>();
    picture->address = "facebook_profile";
    facebook->ProfilePicture = picture;
    PlayerPrefController::SetAvatarIndex(0);
    bus->SendMessage(Message::Of<ZelMessageType::OnChangeAvatar>());
    engine.RunFrames(2);
    EXPECT_EQ(AddressOf(hud->avatarIcon), "facebook_profile");
    // With a picture present, the stored 0 is kept; earlier the same value was replaced by 1.
    EXPECT_EQ(PlayerPrefController::AvatarIndex(), 0);
    // The picker has been open all along, so Show on an open picker must set its marks anew from
    // the stored index: the tick moves from cell 4 to cell 0 without a cell being clicked.
    picker->Show();
    EXPECT_TRUE(Cell(0)->gameObject()->activeSelf());
    EXPECT_EQ(AddressOf(Cell(0)->icon), "facebook_profile");
    EXPECT_TRUE(Shown(Cell(0)->tick));
    EXPECT_FALSE(Shown(Cell(4)->tick));
    // The controller is reached through a global instance, so the picture is taken away from it
    // before the test ends.
    facebook->ProfilePicture = nullptr;
}

} // namespace
