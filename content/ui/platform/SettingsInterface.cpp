// The settings panel (the player's name and device id, the switches, the buttons of its popups, sign-in and
// sign-out, the version text) and its popups: feedback, rating, language, privacy and gift code; with the
// rating prompt placed in the island.
#include "content/ui/platform/SettingsInterface.h"

#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceParts.h"
#include "content/ui/island/RewardPopupInterface.h"
#include "core/text/GameUtils.h"
#include "engine/io/Localization.h"
#include "engine/scene/Engine.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/Toggle.h"
#include "platform/panels/FeedbackPanel.h"
#include "platform/panels/GiftCodePanel.h"
#include "platform/panels/LanguagePanel.h"
#include "platform/panels/PrivacySetting.h"
#include "platform/panels/RatePanel.h"
#include "platform/panels/RateUsController.h"
#include "platform/panels/SettingPanel.h"
#include "progression/rewards/PopupGift.h"

#include <string>
#include <vector>

namespace game {

namespace {
using namespace sceneparts;
using namespace interfaceparts;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Builds the settings panel and its popups from shared parts: a full-screen root, a titled frame,
// and buttons that call methods of the panel component on the root. Each panel builder adds that
// component before the frame, because the buttons and listeners need it, and stores in its fields
// the objects the panel works with later. The builders are registered as templates by name, and a
// second list offers the popups to the popup holder under the same names. Only the starting state
// is set here; later changes are left to the panels.
const Color kDim(0, 0, 0, 0.45f);

// A popup's root: full screen, a dimmed backdrop, and the frame that scales in and out.
GameObject* PopupRoot(const char* name, GameObject* parent) {
    auto* root = FullScreen(name, parent);
    Panel("Dim", root, kDim);
    return root;
}

// The face is 12 smaller than the edge each way, which leaves a border of 6. With the frame
// picture loaded the face turns fully transparent; without it the two plain boxes make up the
// frame. The edge is returned so that the builders can hang their content on it and have it scale
// along.
GameObject* Frame(GameObject* root, Vector2 size, const std::string& title) {
    auto* edge = Box("Popup", root, {0, 0}, size, kFrameEdge, "UI/popup_frame.png");
    auto* face = BoxImage("Face", edge, {0, 0}, {size.x - 12, size.y - 12}, kFrame);
    face->raycastTarget = false;
    if (edge->GetComponent<engine::Image>()->sprite) face->color = Color(1, 1, 1, 0); // the frame draws it
    Caption("Title", edge, {0, size.y / 2 - 44}, 32, title, {size.x - 40, 56});
    return edge;
}

std::string T(const char* key) {
    return GameUtils::GetTranslateText(key);
}

// A white field of `size` for typing, with its text and a grey hint.
engine::InputField* Field(const char* name, GameObject* parent, Vector2 position, Vector2 size,
                          const char* hint) {
    auto* box = Box(name, parent, position, size, Color::white());
    auto* field = box->AddComponent<engine::InputField>();
    // One limit for both uses of Field, the player's name and the gift code.
    field->characterLimit = 40;
    auto* text = FitCaption("Text", box, {0, 0}, 24, "", {size.x - 20, size.y - 4});
    text->alignment = engine::TextAnchor::MiddleLeft;
    field->textComponent = text;
    auto* placeholder = FitCaption("Placeholder", box, {0, 0}, 22, T(hint), {size.x - 20, size.y - 4},
                                   Color(0.5f, 0.5f, 0.5f, 1));
    placeholder->alignment = engine::TextAnchor::MiddleLeft;
    field->placeholder = placeholder;
    return field;
}

// `size` must be that of `frame`, as the corner is worked out from it: for 500 by 820 the centre
// is {216, 376} and the button reaches 244 and 404, level with the face's edge. Taking the method
// as a pointer lets panels name their close method differently.
template <class P> void CloseButton(GameObject* frame, Vector2 size, P* panel, void (P::*onClick)()) {
    Button<P>("ButtonClose", "X", frame, {size.x / 2 - 34, size.y / 2 - 34}, {56, 56}, kRed, panel,
              [onClick](P& p) { (p.*onClick)(); });
}

// The title and the close button are placed from this size, while the rows in BuildSettingPanel
// stand at fixed heights from 300 down to -345. A new height moves the first two and leaves the
// rows where they are.
constexpr Vector2 SETTINGS_SIZE{500, 820};

GameObject* BuildSettingPanel(GameObject* parent) {
    auto* root = PopupRoot("SettingPanel", parent);
    auto* panel = root->AddComponent<SettingPanel>();
    auto* frame = Frame(root, SETTINGS_SIZE, T("Settings"));
    panel->popup = frame;
    engine::InputField* name = Field("InputName", frame, {0, 300}, {420, 52}, "Your name");
    panel->inputFieldName = name;
    // This is the label the field itself types into, so Field has to set `textComponent` before it
    // returns.
    panel->textName = name->textComponent.Get();
    engine::WeakRef<SettingPanel> settings(panel);
    // The listener drops the string it is given, as OnEndEditName takes no argument and the panel
    // holds the field. The weak reference makes an edit that ends after the panel is gone do
    // nothing.
    name->onEndEdit.AddListener(
        [settings](const std::string&) {
            if (SettingPanel* p = settings.Get()) p->OnEndEditName();
        },
        panel->Lifetime());
    auto* id = FitCaption("TextId", frame, {-50, 240}, 16, "", {330, 36});
    panel->textId = id;
    Button<SettingPanel>("ButtonCopy", T("Copy"), frame, {180, 240}, {100, 44}, kFrameEdge, panel,
                         [](SettingPanel& p) { p.OnClickCopy(); });
    // `key` serves both as the object's name and as the caption to translate. The strike-through
    // mark is returned and not the button, because the mark is what the panel keeps to show a
    // switch as off. The click handler copies the method pointer, since it outlives this call.
    auto toggle = [&](const char* key, float y, void (SettingPanel::*onClick)()) {
        auto* row = Button<SettingPanel>(key, T(key), frame, {0, y}, {300, 56}, kGreen, panel,
                                         [onClick](SettingPanel& p) { (p.*onClick)(); });
        // The off mark strikes the switch through.
        auto* slash = Box("Off", row, {0, 0}, {260, 6}, kRed);
        // A tap on the bar must still reach the switch under it.
        slash->GetComponent<engine::Image>()->raycastTarget = false;
        slash->SetActive(false);
        return slash;
    };
    panel->slashMusic = toggle("Music", 170, &SettingPanel::OnClickMusic);
    panel->slashSound = toggle("Sound", 105, &SettingPanel::OnClickSound);
    panel->slashNoti = toggle("Notifications", 40, &SettingPanel::OnClickNoti);
    // Columns at -115 and 115 with a width of 210 leave a gap of 20 in the middle. The panel keeps
    // just the feedback and rating buttons in its fields; the return value of the others is
    // dropped.
    auto popupButton = [&](const char* buttonName, const char* key, Vector2 at,
                           void (SettingPanel::*onClick)()) {
        return Button<SettingPanel>(buttonName, T(key), frame, at, {210, 56}, kFrameEdge, panel,
                                    [onClick](SettingPanel& p) { (p.*onClick)(); });
    };
    popupButton("ButtonLanguage", "Language", {-115, -35}, &SettingPanel::OnClickLanguage);
    panel->btnFeedback =
        popupButton("ButtonFeedback", "Feedback", {115, -35}, &SettingPanel::OnClickFeedBack);
    popupButton("ButtonGiftCode", "Gift code", {-115, -105}, &SettingPanel::OnClickGiftCode);
    panel->btnLikeUs = popupButton("ButtonLikeUs", "Rate us", {115, -105}, &SettingPanel::OnClickLikeUs);
    popupButton("ButtonPrivacy", "Privacy", {0, -175}, &SettingPanel::OnClickPrivacy);
    panel->btnLogin = Button<SettingPanel>("ButtonLogin", T("Sign in"), frame, {0, -255}, {220, 60}, kGreen,
                                           panel, [](SettingPanel& p) { p.OnClickLogin(); });
    // `btnLogin` has to be set by now, as the dot becomes its child and is hidden along with the
    // sign-in button.
    auto* dot = Box("LoginIcon", panel->btnLogin.Get(), {100, 22}, {16, 16}, kRed, "UI/dot_red.png");
    dot->SetActive(false);
    panel->loginIcon = dot;
    // Sign out has exactly the place and size of sign in, so the two should not be active
    // together. The panel starts with sign in showing.
    auto* logout = Button<SettingPanel>("ButtonLogout", T("Sign out"), frame, {0, -255}, {220, 60}, kRed,
                                        panel, [](SettingPanel& p) { p.OnClickLogout(); });
    logout->SetActive(false);
    panel->btnLogout = logout;
    panel->textVersion = Caption("TextVersion", frame, {0, -345}, 18, "", {420, 30});
    CloseButton(frame, SETTINGS_SIZE, panel, &SettingPanel::OnClickClose);
    return root;
}

constexpr Vector2 FEEDBACK_SIZE{460, 380};

GameObject* BuildFeedbackPanel(GameObject* parent) {
    auto* root = PopupRoot("FeedbackPanel", parent);
    auto* panel = root->AddComponent<FeedbackPanel>();
    auto* frame = Frame(root, FEEDBACK_SIZE, T("Feedback"));
    panel->popup = frame;
    FitCaption("Message", frame, {0, 30}, 22,
               T("Tell us what you think: your mail opens with the details of your device."), {400, 110});
    Button<FeedbackPanel>("ButtonContact", T("Send mail"), frame, {0, -110}, {240, 60}, kGreen, panel,
                          [](FeedbackPanel& p) { p.OnClickContact(); });
    CloseButton(frame, FEEDBACK_SIZE, panel, &FeedbackPanel::OnClickClose);
    return root;
}

// High enough for three buttons 75 apart, at 20, -55 and -130: the shared face fills the first two
// places and BuildRatePanel the third.
constexpr Vector2 RATE_SIZE{460, 460};

// The rating popup's face: the question and the rate and contact buttons; RatePanel adds feedback.
template <class P> GameObject* BuildRating(const char* templateName, GameObject* parent, P** made) {
    // `P` needs a `popup` field and the methods OnClickRate, OnClickContact and OnClickClose.
    // Since the root is what the function returns, the component goes back through `made`, which
    // must not be null.
    auto* root = PopupRoot(templateName, parent);
    auto* panel = root->AddComponent<P>();
    auto* frame = Frame(root, RATE_SIZE, T("Rate us"));
    panel->popup = frame;
    FitCaption("Message", frame, {0, 110}, 22, T("Enjoying the island? Tell the others with a rating!"),
               {400, 90});
    Button<P>("ButtonRate", T("Rate"), frame, {0, 20}, {260, 60}, kGreen, panel,
              [](P& p) { p.OnClickRate(); });
    Button<P>("ButtonContact", T("Contact us"), frame, {0, -55}, {260, 60}, kFrameEdge, panel,
              [](P& p) { p.OnClickContact(); });
    CloseButton(frame, RATE_SIZE, panel, &P::OnClickClose);
    *made = panel;
    return root;
}

// The feedback button hangs on `panel->popup`, the frame BuildRating has just stored, so it scales
// with the rest of the face.
GameObject* BuildRatePanel(GameObject* parent) {
    RatePanel* panel = nullptr;
    GameObject* root = BuildRating<RatePanel>("RatePanel", parent, &panel);
    Button<RatePanel>("ButtonFeedback", T("Feedback"), panel->popup.Get(), {0, -130}, {260, 60}, kFrameEdge,
                      panel, [](RatePanel& p) { p.OnClickFeedback(); });
    return root;
}

GameObject* BuildGoodRatePanel(GameObject* parent) {
    GoodRatePanel* panel = nullptr;
    return BuildRating<GoodRatePanel>("GoodRatePanel", parent, &panel);
}

// One row per locale of the localisation tables: a holder whose first child is the toggle.
GameObject* BuildLanguagePanel(GameObject* parent) {
    // The locales are read when the panel is built, and the frame's height follows their number.
    // Two of them give 240 + 2 * 70 = 380, with rows at 70 and 0 and the OK button at -130. The
    // last row and OK stay 130 apart for any number of rows; with no locale the frame is 240 high
    // and has no rows.
    const std::vector<engine::Locale> locales = engine::Localization::AvailableLocales();
    constexpr float ROW = 70;
    const Vector2 size{460, 240 + ROW * static_cast<float>(locales.size())};
    auto* root = PopupRoot("LanguagePanel", parent);
    auto* panel = root->AddComponent<LanguagePanel>();
    auto* frame = Frame(root, size, T("Language"));
    panel->popup = frame;
    float y = size.y / 2 - 120;
    for (const engine::Locale& locale : locales) {
        auto* holder = UiObject("Language", frame);
        engine::RectTransform::Of(holder).SetSizeDelta({360, 60});
        engine::RectTransform::Of(holder).SetAnchoredPosition({0, y});
        auto* row = Box("Toggle", holder, {0, 0}, {360, 60}, kCell);
        auto* toggle = row->AddComponent<engine::Toggle>();
        auto* check = Box("Check", row, {-150, 0}, {36, 36}, kGreen, Touch::PassesThrough);
        toggle->graphic = check->GetComponent<engine::Image>();
        toggle->targetGraphic = row->GetComponent<engine::Image>();
        FitCaption("Name", row, {30, 0}, 24, locale.name, {280, 50});
        engine::WeakRef<LanguagePanel> weak(panel);
        // A copy, because `locale` refers into a list that ends with this function while the
        // listener lives on.
        const std::string name = locale.name;
        toggle->onValueChanged.AddListener(
            [weak, name](bool on) {
                LanguagePanel* p = weak.Get();
                if (p == nullptr) return;
                // A tap on the chosen one leaves it chosen.
                if (on)
                    p->OnClickChangeLanguage(name);
                else
                    p->InitPanel();
            },
            panel->Lifetime());
        // The two lists grow in step: entry i of `toggles` is the row for entry i of `languages`,
        // so both must be added to in the same order.
        panel->toggles.push_back(holder);
        panel->languages.push_back(locale.name);
        y -= ROW;
    }
    Button<LanguagePanel>("ButtonOK", T("OK"), frame, {0, -size.y / 2 + 60}, {200, 60}, kGreen, panel,
                          [](LanguagePanel& p) { p.OnClickOK(); });
    CloseButton(frame, size, panel, &LanguagePanel::OnClickClose);
    return root;
}

constexpr Vector2 PRIVACY_SIZE{460, 520};
// Centred in the privacy frame, an inner popup reaches 170 up and down. That covers the four
// buttons, which lie between -135 and 150, but not the frame's own close button, which starts at
// 198.
constexpr Vector2 INNER_SIZE{420, 340};

// An inner popup of the privacy screen: its text and close button, hidden.
GameObject* InnerPopup(const char* name, GameObject* frame, const char* title, const char* text,
                       PrivacySetting* panel, void (PrivacySetting::*onClose)()) {
    // An inner popup has no component of its own: its close button calls `onClose` on the privacy
    // panel. As a child of the frame it scales and goes away with the privacy screen.
    auto* inner = Box(name, frame, {0, 0}, INNER_SIZE, kFrameEdge, "UI/popup_frame.png");
    BoxImage("Face", inner, {0, 0}, {INNER_SIZE.x - 12, INNER_SIZE.y - 12}, kFrame, Touch::PassesThrough);
    Caption("Title", inner, {0, INNER_SIZE.y / 2 - 40}, 28, T(title), {INNER_SIZE.x - 100, 50});
    FitCaption("Message", inner, {0, 30}, 20, T(text), {INNER_SIZE.x - 40, 150});
    CloseButton(inner, INNER_SIZE, panel, onClose);
    inner->SetActive(false);
    return inner;
}

GameObject* BuildPrivacySetting(GameObject* parent) {
    auto* root = PopupRoot("PrivacySetting", parent);
    auto* panel = root->AddComponent<PrivacySetting>();
    auto* frame = Frame(root, PRIVACY_SIZE, T("Privacy"));
    panel->popup = frame;
    auto button = [&](const char* buttonName, const char* key, float y, void (PrivacySetting::*onClick)()) {
        return Button<PrivacySetting>(buttonName, T(key), frame, {0, y}, {320, 60}, kFrameEdge, panel,
                                      [onClick](PrivacySetting& p) { (p.*onClick)(); });
    };
    button("ButtonPrivacy", "Privacy policy", 120, &PrivacySetting::OnClickPrivacy);
    button("ButtonTerm", "Terms of service", 45, &PrivacySetting::OnClickTerm);
    button("ButtonAd", "Ad personalisation", -30, &PrivacySetting::OnClickAdPersonalization);
    button("ButtonDelete", "Delete account", -105, &PrivacySetting::OnClickDelete);
    CloseButton(frame, PRIVACY_SIZE, panel, &PrivacySetting::ClosePanel);
    // The inner popups are made after the four buttons, so that they are drawn over them.
    panel->popupAd = InnerPopup("PopupAd", frame, "Ad personalisation",
                                "The ads you see may be chosen from how you play. No personal data is sold.",
                                panel, &PrivacySetting::OnCloseAdPopup);
    auto* remove = InnerPopup("PopupDelete", frame, "Delete account",
                              "Send us a mail and we delete your account and its cloud save.", panel,
                              &PrivacySetting::OnCloseDeletePopup);
    // InnerPopup has already hidden its box, and a child of an inactive object stays out of sight
    // until the parent is shown.
    Button<PrivacySetting>("ButtonEmail", T("Send mail"), remove, {0, -110}, {240, 60}, kRed, panel,
                           [](PrivacySetting& p) { p.OnClickEmail(); });
    panel->popupDelete = remove;
    return root;
}

constexpr Vector2 GIFT_SIZE{460, 440};

// One frame holds two states: entering a code, with the field and the redeem button, and a
// failure, with the message box and the retry button. It is built in the first; the parts of the
// second are made hidden and handed to the panel's fields.
GameObject* BuildGiftCodePanel(GameObject* parent) {
    auto* root = PopupRoot("GiftCodePanel", parent);
    auto* panel = root->AddComponent<GiftCodePanel>();
    auto* frame = Frame(root, GIFT_SIZE, T("Gift code"));
    panel->popup = frame;
    panel->inputField = Field("InputCode", frame, {0, 80}, {380, 56}, "Enter your gift code");
    auto* warning =
        FitCaption("TextWarning", frame, {0, 25}, 20, T("Please enter a gift code"), {380, 34}, kRed);
    warning->gameObject()->SetActive(false);
    panel->textWarning = warning;
    auto* fail = Box("FailPanel", frame, {0, -45}, {380, 70}, kCell, Touch::PassesThrough);
    panel->failMessage = FitCaption("FailMessage", fail, {0, 0}, 20, "", {360, 60}, kRed);
    fail->SetActive(false);
    panel->failPanel = fail;
    panel->redeemBtn = Button<GiftCodePanel>("ButtonRedeem", T("Redeem"), frame, {0, -140}, {220, 60}, kGreen,
                                             panel, [](GiftCodePanel& p) { p.OnClickRedeem(); });
    // Same place and size as the redeem button, so one of the two has to be hidden whenever the
    // other shows.
    auto* retry = Button<GiftCodePanel>("ButtonRetry", T("Retry"), frame, {0, -140}, {220, 60}, kFrameEdge,
                                        panel, [](GiftCodePanel& p) { p.OnClickRetry(); });
    retry->SetActive(false);
    panel->retryBtn = retry;
    CloseButton(frame, GIFT_SIZE, panel, &GiftCodePanel::OnClickClose);
    // Takes every touch while a code is being redeemed.
    auto* block = Panel("BlockPanel", root, Color(0, 0, 0, 0.2f));
    // As a child of the root made after the frame, it lies over the whole frame, the close button
    // included.
    block->gameObject()->SetActive(false);
    panel->blockPanel = block->gameObject();
    // Made last, so that the gift popup is drawn above both the frame and the touch blocker.
    panel->popupGift = BuildPopupGift(root, false);
    return root;
}

} // namespace

// A popup's name here must match the one in SettingsPopupTemplates, because the strings are
// written out in both places. The templates go to the engine that is current at the call.
void RegisterSettingsInterfaceTemplates() {
    engine::Engine& engine = engine::Engine::Current();
    engine.RegisterTemplate("SettingPanel", BuildSettingPanel);
    engine.RegisterTemplate("FeedbackPanel", BuildFeedbackPanel);
    engine.RegisterTemplate("RatePanel", BuildRatePanel);
    engine.RegisterTemplate("GoodRatePanel", BuildGoodRatePanel);
    engine.RegisterTemplate("LanguagePanel", BuildLanguagePanel);
    engine.RegisterTemplate("PrivacySetting", BuildPrivacySetting);
    engine.RegisterTemplate("GiftCodePanel", BuildGiftCodePanel);
}

// This list names the popups and builds none of them; a new popup needs an entry here as well as a
// registered builder.
std::vector<PopupTemplate> SettingsPopupTemplates() {
    return {FeedbackPanel::TemplateOf("FeedbackPanel"),   RatePanel::TemplateOf("RatePanel"),
            GoodRatePanel::TemplateOf("GoodRatePanel"),   LanguagePanel::TemplateOf("LanguagePanel"),
            PrivacySetting::TemplateOf("PrivacySetting"), GiftCodePanel::TemplateOf("GiftCodePanel")};
}

// The object is created without a parent and no handle is returned, so the component has to run on
// its own from here.
void BuildRateUsController() {
    engine::GameObject::Create("RateUsController")->AddComponent<RateUsController>();
}

} // namespace game
