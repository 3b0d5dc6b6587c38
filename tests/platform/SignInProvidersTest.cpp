// The sign-in providers and the sign-in overlay: Google's silent and interactive sign-ins and what they
// keep, Facebook's login and profile picture, the overlay's texts, timers and double tap, and the log-out
// of the first signed-in provider.
#include "CloudAccountFixture.h"

#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "engine/input/InputSimulator.h"
#include "engine/io/PlayerPrefs.h"

#include <sys/stat.h>

#include <fstream>

namespace platformtest {
namespace {

using engine::GoogleSignIn;
using game::GoogleSignInController;

// Runs the Google, Facebook and Apple sign-in controllers together with their shared status
// overlay, using simulated services whose outcome is chosen through Apply. A provider's success
// leads on to a cloud sign-in, and the interactive path can also post a save copy, with the
// overlay reporting the result. The tests call Start first, then advance frames or seconds so that
// the pending steps can finish. Flags, tokens and the cloud user are shared state, so the order of
// steps within a test matters.
class SignInProvidersTest : public CloudAccountFixture {
protected:
    std::string Title() const { return overlay->transactionStatus.Get()->text; }
    std::string Detail() const { return overlay->detailStatus.Get()->text; }
    // An empty result means no token is stored, which is how the tests see that one was forgotten.
    static std::optional<std::string> StoredToken() {
        return engine::SecureStore::Get(GoogleSignInController::TOKEN_KEY);
    }
    // The fallback of -1 tells a flag that was never written apart from a stored 0, which means
    // signed out.
    static int GoogleFlag() { return engine::PlayerPrefs::GetInt(GoogleSignInController::SIGNED_IN_KEY, -1); }
};

TEST_F(SignInProvidersTest, AnInteractiveGoogleSignInKeepsItsTokenSecretAndPostsTheFirstCopy) {
    Start();
    google->LoginWithGoogle();
    EXPECT_TRUE(overlay->PanelShown());
    EXPECT_EQ(Title(), "Processing");
    EXPECT_EQ(Detail(), "");
    // Half a second covers the whole chain: provider reply, cloud sign-in and the first save copy.
    engine.RunSeconds(0.5);
    const auto& configuration = GoogleSignIn::Current().configuration;
    EXPECT_EQ(configuration.webClientId, GoogleSignInController::GOOGLE_CLIENT_ID);
    EXPECT_TRUE(configuration.requestIdToken);
    EXPECT_FALSE(configuration.useGameSignIn || configuration.requestAuthCode ||
                 configuration.forceTokenRefresh || configuration.requestEmail ||
                 configuration.requestProfile || configuration.hidePopups);
    EXPECT_EQ(Title(), "Logged in successful");
    EXPECT_EQ(Detail(), "Data has saved\n\nDouble tap to close");
    EXPECT_TRUE(google->IsLoggedIn());
    EXPECT_EQ(GoogleFlag(), 1);
    ASSERT_TRUE(facade->IsSignedIn());
    EXPECT_EQ(facade->signInSource, "google");
    // The account is new and has no cloud copy yet, so signing in posts the full set of
    // collections.
    EXPECT_EQ(CollectionsOf(Uid()), AllCollections());

    // The token is kept only in the secure store: sealed in a file its owner alone may read.
    const auto token = StoredToken();
    ASSERT_TRUE(token && !token->empty());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(GoogleSignInController::TOKEN_KEY));
    const auto file = engine::SecureStore::Folder() / engine::SecureStore::FILE_NAME;
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask removes the file type bits, leaving the permissions: read and write for the owner,
    // nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::ifstream in(file, std::ios::binary);
    // Stream buffer iterators read the bytes unchanged, including whitespace, so the search below
    // covers the complete file.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find(*token), std::string::npos);
    // The token must not reach the log either.
    EXPECT_FALSE(log.Contains(*token));
}

TEST_F(SignInProvidersTest, ACancelledGoogleSignInForgetsTheTokenAndKeepsTheCloudUser) {
    Start();
    SignIn("earlier-account");
    const std::string signedIn = Uid();
    // An older token is planted so that the failed attempt has something to forget.
    ASSERT_TRUE(engine::SecureStore::Set(GoogleSignInController::TOKEN_KEY, "gid.older"));
    const struct {
        const char* setting;
        const char* value;
        const char* detail;
    } cases[] = {{"cancel", "", ""}, {"fail", "NETWORK_ERROR", "NETWORK_ERROR"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        // Apply gives back something that tests false when the setting is accepted, so this
        // assertion guards the setup.
        ASSERT_FALSE(GoogleSignIn::Current().Apply(c.setting, c.value));
        google->LoginWithGoogle();
        Frames(2);
        EXPECT_EQ(Title(), "Failed to log in Google. Try again later");
        // The provider's error text comes before the closing hint. A failure gives "NETWORK_ERROR"
        // and then the hint, while a cancel has no text and starts with the blank line.
        EXPECT_EQ(Detail(), std::string(c.detail) + "\n\nDouble tap to close");
        EXPECT_FALSE(StoredToken());
        EXPECT_EQ(GoogleFlag(), 0);
        EXPECT_FALSE(google->IsLoggedIn());
        EXPECT_FALSE(GoogleSignIn::Current().signedIn());
        // Failing at Google must leave the existing cloud user signed in.
        EXPECT_EQ(Uid(), signedIn);
    }
    // Google says yes but the cloud sign-in is cancelled: told once on the overlay, the user unchanged.
    ASSERT_FALSE(GoogleSignIn::Current().Apply("succeed", ""));
    ASSERT_FALSE(engine::CloudAuth::Current().Apply("cancel", ""));
    google->LoginWithGoogle();
    // One frame more than in the loop above, because the cloud sign-in follows the Google reply.
    Frames(3);
    EXPECT_EQ(Title(), "Failed to access Database. Try again later");
    EXPECT_EQ(Detail(), "SignInWithCredentialAsync was canceled.\n\nDouble tap to close");
    EXPECT_EQ(Uid(), signedIn);
    // A sign-in that cannot start.
    ASSERT_FALSE(GoogleSignIn::Current().Apply("refuse", "no Play services"));
    google->LoginWithGoogle();
    // No frame runs before this check: a refused start is reported within the call itself. The
    // player sees a general text, and the actual reason goes to the log.
    EXPECT_EQ(Title(), "Logged in failed");
    EXPECT_EQ(Detail(), "Something is wrong. Try again later\n\nDouble tap to close");
    EXPECT_TRUE(log.Contains("Game error: no Play services"));
}

TEST_F(SignInProvidersTest, AStoredGoogleTokenSignsInSilentlyAtStart) {
    // The token and flag have to be stored by the time the controllers start, since that is when
    // the silent sign-in is decided.
    Start([] {
        ASSERT_TRUE(engine::SecureStore::Set(GoogleSignInController::TOKEN_KEY, "gid.stored"));
        engine::PlayerPrefs::SetInt(GoogleSignInController::SIGNED_IN_KEY, 1);
    });
    EXPECT_EQ(GoogleSignIn::Current().silentSignIns, 1);
    EXPECT_FALSE(overlay->PanelShown()) << "the start-up path shows nothing";
    EXPECT_TRUE(google->IsLoggedIn());
    ASSERT_TRUE(facade->IsSignedIn());
    EXPECT_EQ(facade->signInSource, "google");
    EXPECT_TRUE(StoredToken() && StoredToken()->starts_with("gid."));
    EXPECT_TRUE(CollectionsOf(Uid()).empty()) << "no save check on this path";
}

TEST_F(SignInProvidersTest, AStoredGoogleTokenWhoseSilentSignInIsCancelledIsForgotten) {
    // The flag is not planted here, so the stored token alone is enough to trigger the silent
    // attempt.
    Start([] {
        ASSERT_TRUE(engine::SecureStore::Set(GoogleSignInController::TOKEN_KEY, "gid.stored"));
        ASSERT_FALSE(GoogleSignIn::Current().Apply("cancel", ""));
    });
    EXPECT_EQ(GoogleSignIn::Current().silentSignIns, 1);
    EXPECT_FALSE(StoredToken());
    // The flag was never set in this test, so reading 0 and not -1 shows that the failure path
    // writes it.
    EXPECT_EQ(GoogleFlag(), 0);
    EXPECT_FALSE(google->IsLoggedIn());
    EXPECT_FALSE(facade->IsSignedIn());
    EXPECT_TRUE(log.Contains("Failed to log in Google. Try again later"));
}

TEST_F(SignInProvidersTest, AFacebookLoginLoadsTheProfilePictureAsAvatarZero) {
    Start();
    const auto picture = folder.path() / "picture.png";
    {
        // The inner block closes the stream, so the bytes are on disk before the service loads the
        // picture. The file holds no pixel data.
        std::ofstream png(picture, std::ios::binary);
        const unsigned char head[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13,
                                      'I',  'H', 'D', 'R', 0,    0,    0,    64,   0, 0, 0, 32};
        png.write(reinterpret_cast<const char*>(head), sizeof head);
    }
    auto& service = engine::FacebookSignIn::Current();
    ASSERT_FALSE(service.Apply("picture", picture.string()));
    ASSERT_FALSE(service.Apply("user", "4242"));
    int avatarChanges = 0;
    struct Counter : game::IMessageHandle {
        int* count;
        explicit Counter(int* c)
            : count(c) {}
        void Handle(const game::Message&) override { ++*count; }
    } counter(&avatarChanges);
    // The bus is given a pointer to a local object, so the subscription has to be removed before
    // the test ends.
    bus->AddSubscriber(game::ZelMessageType::OnChangeAvatar, &counter);
    // Starting from 3 makes the later change to 0 visible.
    game::PlayerPrefController::SetAvatarIndex(3);

    facebook->LoginWithFaceBook();
    EXPECT_EQ(Title(), "Processing");
    engine.RunSeconds(0.5);
    EXPECT_EQ(service.lastPermissions, std::vector<std::string>{"public_profile"});
    EXPECT_TRUE(facebook->IsLoggedIn());
    EXPECT_EQ(facade->signInSource, "facebook");
    EXPECT_EQ(Title(), "Logged in successful");
    ASSERT_TRUE(facebook->ProfilePicture);
    EXPECT_EQ(facebook->ProfilePicture->size, (engine::Vector2{64, 32}));
    EXPECT_EQ(facebook->ProfilePicture->pivot, (engine::Vector2{0.5f, 0.5f}));
    EXPECT_EQ(game::PlayerPrefController::AvatarIndex(), 0);
    EXPECT_EQ(game::PlayerPrefController::FBUserID(), "4242");
    // Exactly one message arrived, although the index was also set directly above, so the setter
    // itself announces nothing.
    EXPECT_EQ(avatarChanges, 1);

    // Signed in again (a cloud copy now exists): the overlay closes and the picture comes again.
    overlay->Close();
    // The first sprite is kept for comparison: signing in again has to produce a new one, not
    // reuse it.
    const engine::SpritePtr first = facebook->ProfilePicture;
    facebook->LoginWithFaceBook();
    engine.RunSeconds(0.5);
    EXPECT_FALSE(overlay->PanelShown());
    EXPECT_NE(facebook->ProfilePicture, first);
    EXPECT_EQ(avatarChanges, 2);

    // Without a picture nothing changes.
    ASSERT_FALSE(service.Apply("picture", "none"));
    // The index is moved away from 0 so that an unwanted reset would show.
    game::PlayerPrefController::SetAvatarIndex(2);
    facebook->LoginWithFaceBook();
    engine.RunSeconds(0.5);
    EXPECT_EQ(game::PlayerPrefController::AvatarIndex(), 2);
    EXPECT_EQ(avatarChanges, 2);
    bus->RemoveSubscriber(game::ZelMessageType::OnChangeAvatar, &counter);

    // A refused login.
    ASSERT_FALSE(service.Apply("cancel", ""));
    // Logging out first makes the refused attempt start from a signed-out state.
    facebook->LogOut();
    facebook->LoginWithFaceBook();
    engine.RunSeconds(0.5);
    EXPECT_EQ(Title(), "Failed to log in Facebook. Try again later");
    EXPECT_EQ(Detail(), "\n\nDouble tap to close");
}

TEST_F(SignInProvidersTest, TheOverlayClosesItselfAfterItsTimeOut) {
    const struct {
        double statusAt; // seconds after opening; negative: no status
        // The expected times fit 60 seconds after the status or after second 15, whichever is
        // later. No status gives 15 + 60 = 75, a status at 20 gives 80, and one at 5 still gives
        // 75.
        double closesAt;
    } cases[] = {{-1, 75}, {20, 80}, {5, 75}};
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statusAt);
        overlay->OpenTransactionOverlay();
        double at = 0;
        if (c.statusAt >= 0) {
            engine.RunSeconds(c.statusAt);
            at = c.statusAt;
            overlay->ShowStatus("Logged in successful", "Data has saved");
        }
        // Stops half a second before the expected close, then the next run passes it by half a
        // second. For the status at 20 that is 59.5 seconds, reaching 79.5, and then 80.5.
        engine.RunSeconds(c.closesAt - at - 0.5);
        EXPECT_TRUE(overlay->PanelShown());
        engine.RunSeconds(1);
        EXPECT_FALSE(overlay->PanelShown());
        EXPECT_FALSE(overlay->isOverlayActive);
    }
}

TEST_F(SignInProvidersTest, ADoubleTapClosesOnlyAnArmedOverlay) {
    Start();
    overlay->OpenTransactionOverlay();
    const engine::Vector2 at{100, 100};
    engine::InputSimulator::Tap(at);
    engine::InputSimulator::Tap(at);
    Frames(6);
    EXPECT_TRUE(overlay->PanelShown()) << "not armed before a status or 15 s";

    // Showing a status arms the overlay at once, without the 15 second wait.
    overlay->ShowStatus("Failed to log in Facebook. Try again later", "");
    engine::InputSimulator::Tap(at);
    Frames(2);
    engine.RunSeconds(0.5);
    engine::InputSimulator::Tap(at);
    Frames(2);
    EXPECT_TRUE(overlay->PanelShown()) << "two taps half a second apart are no double tap";
    // The late tap above did not close anything but counts as the first of a new pair. This one
    // follows two frames later and completes it.
    engine::InputSimulator::Tap(at);
    Frames(4);
    EXPECT_FALSE(overlay->PanelShown());
    // The closing animation must play once, not once per tap.
    EXPECT_EQ(overlay->disappearPlays, 1);
}

TEST_F(SignInProvidersTest, LogOutSignsOutOnlyTheFirstSignedInProviderInSceneOrder) {
    Start();
    SignIn();
    auto& service = engine::FacebookSignIn::Current();
    // The service is called directly, bypassing the controller, so Facebook counts as logged in
    // without a second cloud sign-in.
    service.LogInWithReadPermissions({"public_profile"}, {});
    Frames(1);
    // The stored flag is enough for the Google controller to report itself logged in, with no
    // Google session behind it.
    engine::PlayerPrefs::SetInt(GoogleSignInController::SIGNED_IN_KEY, 1);
    ASSERT_TRUE(facebook->IsLoggedIn() && google->IsLoggedIn());
    EXPECT_TRUE(overlay->IsLoggedIn());

    overlay->LogOut();
    EXPECT_FALSE(facebook->IsLoggedIn());
    EXPECT_TRUE(google->IsLoggedIn()) << "only the first provider in scene order";
    // The cloud user goes with the first log-out, even though Google still counts as signed in.
    EXPECT_FALSE(facade->firebaseUser);
    EXPECT_FALSE(engine::CloudAuth::Current().currentUser());

    // With Facebook signed out, the same call now reaches Google.
    overlay->LogOut();
    EXPECT_FALSE(google->IsLoggedIn());
    EXPECT_FALSE(overlay->IsLoggedIn());

    // Apple is unsupported here: it keeps only its user id, which its log-out deletes.
    engine::PlayerPrefs::SetString(game::AppleSignInController::APPLE_USER_ID, "apple-user");
    // The stored user id alone makes this provider count as logged in.
    EXPECT_TRUE(apple->IsLoggedIn());
    overlay->LogOut();
    EXPECT_FALSE(apple->IsLoggedIn());
}

} // namespace
} // namespace platformtest
