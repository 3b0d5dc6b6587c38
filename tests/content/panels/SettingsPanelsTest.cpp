// The settings panel and its popups on island 1: the switches and their marks, the name, the copy of the
// device id, sign-out, the version text, the rating prompt and its preferences, the language choice, the
// links the popups open and the gift code's empty-code warning.
#include "IslandFixture.h"
#include "core/audio/AudioManager.h"
#include "core/container/Message.h"
#include "core/player/PlayerClassifyController.h"
#include "data/save/PlayerPrefController.h"
#include "engine/io/DeviceInfo.h"
#include "engine/io/Localization.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/services/Clipboard.h"
#include "engine/services/UrlOpener.h"
#include "engine/ui/widgets/InputField.h"
#include "platform/FirebaseServiceController.h"
#include "platform/panels/FeedbackPanel.h"
#include "platform/panels/GiftCodePanel.h"
#include "platform/panels/LanguagePanel.h"
#include "platform/panels/PrivacySetting.h"
#include "platform/panels/RatePanel.h"
#include "platform/panels/RateUsController.h"
#include "platform/panels/SettingPanel.h"
#include "platform/panels/SupportMail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;

namespace {

// Each test calls Start, then presses the panels' buttons by calling their click handlers and
// reads the outcome from the marks and texts, the stored preferences, and the link and clipboard
// recorders. Game time moves only through RunSeconds and Frames, so a check right after a click
// sees what the handler did by itself, while a check after a wait also sees what popups and later
// frames did. The rating tests announce quests on the message bus and follow how the stored rating
// and feedback choices decide whether the prompt opens again.
bool Shown(const engine::WeakRef<engine::GameObject>& part) {
    return part.Get() != nullptr && part.Get()->activeInHierarchy();
}
// A popup that does not exist yet counts as closed. Only the popup's own active flag is read,
// whereas Shown also needs every parent to be active.
template <class P> bool Open() {
    P* popup = P::ExistingInstance();
    return popup != nullptr && popup->gameObject()->activeSelf();
}

class SettingsPanelsTest : public testsupport::IslandFixture {
protected:
    void Start() {
        RunToIsland();
        engine.RunSeconds(2);
        // Cleared after the run to the island, because the tests compare the exact list of opened
        // links and nothing from the start-up may count.
        engine::UrlOpener::Clear();
        engine::Clipboard::Clear();
    }
    // The recorders are static and outlive the fixture, so they are emptied again for whichever
    // test runs next, even when this one stopped early.
    ~SettingsPanelsTest() override {
        engine::UrlOpener::Clear();
        engine::Clipboard::Clear();
    }
    static SettingPanel* Settings() {
        SettingPanel* settings = SettingPanel::Instance();
        // ASSERT_NE needs a function returning void, so this helper reports with EXPECT_NE and
        // still returns the pointer.
        EXPECT_NE(settings, nullptr);
        return settings;
    }
    // Only announces the quest; no quest state is written here. The second afterwards gives a
    // popup that listens time to open.
    void CompleteQuest(const std::string& id) {
        ManagerContainer::FindManager<MessageManager>()->SendMessage(
            Message::Of<ZelMessageType::OnCompleteQuest>({id}));
        engine.RunSeconds(1);
    }
    // The rating prompt listens for these quests.
    RateUsController* Prompt(std::vector<std::string> quests) {
        // Replaces the prompt's own quest list, so a test depends only on the ids it passes in.
        auto* prompt = engine.FindObjectOfType<RateUsController>();
        EXPECT_NE(prompt, nullptr) << "the island has a rating prompt";
        if (prompt != nullptr) prompt->data = std::move(quests);
        return prompt;
    }
    void CloseRating() {
        if (RatePanel* rate = RatePanel::ExistingInstance()) rate->OnClickClose();
        engine.RunSeconds(1);
    }
};

TEST_F(SettingsPanelsTest, TheSwitchesShowTheirMarksAndATapTurnsThemOver) {
    Start();
    auto* audio = ManagerContainer::FindManager<AudioManager>();
    ASSERT_NE(audio, nullptr);
    // One switch on and two off: a slash mark means "off", and the mix would expose marks that
    // ignore their setting or show it the wrong way round.
    audio->SetMusic(false);
    audio->SetSFX(true);
    PlayerPrefController::SetNotification(false);
    SettingPanel* settings = Settings();
    settings->Show();
    engine.RunSeconds(1);
    EXPECT_TRUE(Shown(settings->slashMusic));
    EXPECT_FALSE(Shown(settings->slashSound));
    EXPECT_TRUE(Shown(settings->slashNoti));

    // No time runs between a click and its checks, so the handler itself must change both the
    // setting and the mark.
    settings->OnClickMusic();
    EXPECT_TRUE(audio->Music());
    EXPECT_FALSE(Shown(settings->slashMusic));
    settings->OnClickSound();
    EXPECT_FALSE(audio->SFX());
    EXPECT_TRUE(Shown(settings->slashSound));
    settings->OnClickNoti();
    EXPECT_TRUE(PlayerPrefController::Notification());
    EXPECT_FALSE(Shown(settings->slashNoti));
}

TEST_F(SettingsPanelsTest, TheNameLosesEveryBarTheIdIsCopiedAndTheVersionCarriesTheSegment) {
    Start();
    SettingPanel* settings = Settings();
    settings->Show();
    engine.RunSeconds(1);
    engine::InputField* name = settings->inputFieldName.Get();
    ASSERT_NE(name, nullptr);
    // Two bars, because removing only the first would store "ab|c" instead of "abc".
    name->SetText("a|b|c");
    settings->OnEndEditName();
    EXPECT_EQ(PlayerPrefController::PlayerName(), "abc");
    EXPECT_EQ(name->text(), "a|b|c") << "the field keeps what was typed";
    // Opening the panel again refills the field from the stored name; ending the edit leaves the
    // field alone.
    settings->Show();
    EXPECT_EQ(name->text(), "abc");

    EXPECT_EQ(static_cast<const std::string&>(settings->textId.Get()->text), engine::DeviceInfo::DeviceId());
    settings->OnClickCopy();
    EXPECT_EQ(engine::Clipboard::LastText(), engine::DeviceInfo::DeviceId());

    // The shipped "build_version" is 0.1.0; the segment is the player's now.
    auto* segments = ManagerContainer::FindManager<PlayerClassifyController>();
    ASSERT_NE(segments, nullptr);
    // The build version, a "t" and the segment level: level 2 would read "0.1.0t2".
    EXPECT_EQ(static_cast<const std::string&>(settings->textVersion.Get()->text),
              "0.1.0t" + std::to_string(segments->GetPlayerClassifyLevel()));
}

TEST_F(SettingsPanelsTest, SignOutSwapsTheButtonsAtOnceAndTheDotWaitsForTheNextShow) {
    Start();
    FirebaseServiceController* cloud = FirebaseServiceController::Instance();
    ASSERT_NE(cloud, nullptr);
    // The account is set directly on the controller, so no real sign-in takes place.
    cloud->firebaseUser = engine::CloudUser{"user-1", "Player", "player@example.com"};
    // With this flag at 1 the dot still stays hidden while an account is signed in; it appears at
    // the first Show after the sign-out.
    PlayerPrefController::SetisLoginNotiActive(1);
    SettingPanel* settings = Settings();
    settings->Show();
    engine.RunSeconds(1);
    EXPECT_TRUE(Shown(settings->btnLogout));
    EXPECT_FALSE(Shown(settings->btnLogin));
    EXPECT_FALSE(Shown(settings->loginIcon));

    settings->OnClickLogout();
    EXPECT_TRUE(Shown(settings->btnLogin)) << "at once";
    EXPECT_FALSE(Shown(settings->btnLogout));
    EXPECT_FALSE(Shown(settings->loginIcon)) << "the dot is left as it was";
    // The buttons were checked before any frame ran, so their swap cannot depend on the cloud
    // account, which is dropped only here.
    Frames(2);
    EXPECT_FALSE(cloud->IsSignedIn()) << "signed out on the next frame";
    settings->Show();
    EXPECT_TRUE(Shown(settings->loginIcon));
}

TEST_F(SettingsPanelsTest, TheRatingPromptStopsOnceRatedAndComesBackAfterAFeedbackClosedUnsent) {
    Start();
    // A listed id may occur twice, as "q1_10" does here; the prompt still opens on it.
    Prompt({"q1_10", "q1_11", "q1_12", "q1_10"});
    CompleteQuest("q1_09");
    // Compared with null instead of using Open: the popup must not even have been created.
    EXPECT_EQ(RatePanel::ExistingInstance(), nullptr) << "not a listed quest";
    CompleteQuest("q1_10");
    ASSERT_TRUE(Open<RatePanel>());
    EXPECT_FALSE(Open<SettingPanel>()) << "the rating popup opens without the settings";

    // Feedback instead of a rating, its popup closed with nothing sent: the prompt comes back.
    RatePanel::ExistingInstance()->OnClickFeedback();
    // Read before time moves on: the click itself stores the feedback choice, not the popup that
    // follows.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(SettingPanel::RATE_LOW_KEY), 1);
    engine.RunSeconds(1);
    ASSERT_TRUE(Open<FeedbackPanel>());
    CompleteQuest("q1_11");
    EXPECT_FALSE(Open<RatePanel>()) << "no prompt while feedback is the choice";
    FeedbackPanel::ExistingInstance()->OnClickClose();
    engine.RunSeconds(1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(SettingPanel::RATE_LOW_KEY), 0);
    // The same quest as before. Its first announcement was ignored while the choice stood at 1,
    // and that did not use up its place in the list.
    CompleteQuest("q1_11");
    ASSERT_TRUE(Open<RatePanel>());

    // Rated: never again.
    RatePanel::ExistingInstance()->OnClickRate();
    engine.RunSeconds(1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(SettingPanel::RATE_US_KEY), 1);
    // Comparing the whole list also shows that the feedback steps before it opened no link.
    EXPECT_EQ(engine::UrlOpener::Opened(),
              std::vector<std::string>{"market://details?id=com.island.adventure"});
    CompleteQuest("q1_12");
    EXPECT_FALSE(Open<RatePanel>());
}

TEST_F(SettingsPanelsTest, AFeedbackSentOrOpenedFromTheSettingsKeepsThePromptAway) {
    Start();
    Prompt({"q1_10"});
    // The mail sent from the feedback popup closes it without clearing the choice.
    CompleteQuest("q1_10");
    RatePanel::ExistingInstance()->OnClickFeedback();
    engine.RunSeconds(1);
    FeedbackPanel::ExistingInstance()->OnClickContact();
    engine.RunSeconds(1);
    EXPECT_FALSE(Open<FeedbackPanel>());
    // Sending keeps the choice at 1, unlike closing the popup unsent, which put it back to 0 in
    // the previous test.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(SettingPanel::RATE_LOW_KEY), 1);
    CompleteQuest("q1_10");
    EXPECT_FALSE(Open<RatePanel>());
    ASSERT_EQ(engine::UrlOpener::Opened().size(), 1u);
    EXPECT_EQ(engine::UrlOpener::Opened().back(), SupportMail::Feedback(SupportMail::Current()));

    // Once the settings' feedback button was used, closing the feedback popup keeps the choice.
    Settings()->OnClickFeedBack();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(SettingPanel::FEEDBACK_KEY), 1);
    engine.RunSeconds(1);
    FeedbackPanel::ExistingInstance()->OnClickClose();
    // The same close button that cleared the choice in the previous test keeps it here, because
    // FEEDBACK_KEY is now 1.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(SettingPanel::RATE_LOW_KEY), 1);

    // The feedback choice is cleared so that RATE_US_KEY alone has to hold the prompt back, here
    // on a direct call instead of a quest.
    engine::PlayerPrefs::SetInt(SettingPanel::RATE_LOW_KEY, 0);
    engine::PlayerPrefs::SetInt(SettingPanel::RATE_US_KEY, 1);
    Settings()->ShowOutsidePanel();
    EXPECT_FALSE(Open<RatePanel>());
}

TEST_F(SettingsPanelsTest, OkWithNoToggleTouchedReappliesAndStoresTheSelectedLocale) {
    Start();
    // Nothing is stored yet, so the value found after OK can only come from the OK button.
    ASSERT_TRUE(PlayerPrefController::CurrentLanguage().empty());
    const std::optional<engine::Locale> selected = engine::Localization::SelectedLocale();
    ASSERT_TRUE(selected.has_value());
    struct Heard : IMessageHandle {
        int changes = 0;
        void Handle(const Message& message) override {
            // The comparison adds 1 for a language message and 0 for another type.
            changes += message.type == ZelMessageType::OnChangeLanguage;
        }
    } heard;
    auto* bus = ManagerContainer::FindManager<MessageManager>();
    bus->AddSubscriber(ZelMessageType::OnChangeLanguage, &heard);

    LanguagePanel* language = LanguagePanel::Instance();
    ASSERT_NE(language, nullptr);
    language->Show();
    engine.RunSeconds(1);
    // Checked first because operator[] on a map would insert an empty entry for an unknown name,
    // and the next line would dereference it.
    ASSERT_EQ(language->items.count(selected->name), 1u);
    EXPECT_TRUE(language->items[selected->name].Get()->isOn());
    language->OnClickOK();
    engine.RunSeconds(1);
    EXPECT_EQ(PlayerPrefController::CurrentLanguage(), selected->name);
    // The message goes out although the locale was already the selected one.
    EXPECT_EQ(heard.changes, 1);
    EXPECT_FALSE(Open<LanguagePanel>());

    // A locale that is not available changes nothing.
    language->Show();
    language->OnClickChangeLanguage("Klingon (tlh)");
    language->OnClickOK();
    engine.RunSeconds(1);
    EXPECT_EQ(PlayerPrefController::CurrentLanguage(), selected->name);
    // The count is a running total: still 1 means the unknown locale sent no second message.
    EXPECT_EQ(heard.changes, 1);
    EXPECT_FALSE(Open<LanguagePanel>());
    // The listener lives on this function's stack, so it leaves the bus before the function
    // returns.
    bus->RemoveSubscriber(ZelMessageType::OnChangeLanguage, &heard);
}

TEST_F(SettingsPanelsTest, ThePrivacyScreenOpensThePublishersPagesAndTheDeletionMail) {
    Start();
    PrivacySetting* privacy = PrivacySetting::Instance();
    ASSERT_NE(privacy, nullptr);
    privacy->Show();
    engine.RunSeconds(1);
    EXPECT_FALSE(Shown(privacy->popupAd));
    EXPECT_FALSE(Shown(privacy->popupDelete));
    privacy->OnClickPrivacy();
    privacy->OnClickTerm();
    // This only opens the popup; the third link comes from the email button inside it.
    privacy->OnClickDelete();
    engine.RunSeconds(1);
    EXPECT_TRUE(Shown(privacy->popupDelete));
    privacy->OnClickEmail();
    EXPECT_TRUE(Shown(privacy->popupDelete)) << "the popups stay open";
    privacy->OnCloseDeletePopup();
    engine.RunSeconds(1);
    EXPECT_FALSE(Shown(privacy->popupDelete));
    const std::vector<std::string> links = engine::UrlOpener::Opened();
    // Asserted before indexing, so that a missing link ends the test instead of reading past the
    // end.
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0], "https://islandgame.example/privacy");
    EXPECT_EQ(links[1], "https://islandgame.example/agreement");
    // No account is signed in by this test, and the mail says so; only that part of the text is
    // compared.
    EXPECT_NE(links[2].find("Not_Logged_In_Device"), std::string::npos) << links[2];
}

TEST_F(SettingsPanelsTest, AnEmptyGiftCodeShowsTheWarningAndSendsNothing) {
    Start();
    GiftCodePanel* gift = GiftCodePanel::Instance();
    ASSERT_NE(gift, nullptr);
    gift->Show();
    engine.RunSeconds(1);
    engine::Text* warning = gift->textWarning.Get();
    ASSERT_NE(warning, nullptr);
    EXPECT_FALSE(warning->gameObject()->activeSelf());
    gift->OnClickRedeem();
    // Read before time moves, so these are the starting values of the warning's animation: active,
    // half size and fully transparent. A second later it stands at full size and opacity.
    EXPECT_TRUE(warning->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(static_cast<const engine::Vector3&>(warning->transform().localScale).x, 0.5f);
    EXPECT_FLOAT_EQ(warning->color.a, 0.0f);
    EXPECT_FALSE(Shown(gift->blockPanel)) << "nothing is sent";
    engine.RunSeconds(1);
    EXPECT_FLOAT_EQ(static_cast<const engine::Vector3&>(warning->transform().localScale).x, 1.0f);
    EXPECT_FLOAT_EQ(warning->color.a, 1.0f);
}

} // namespace
