// The settings panel: the player's name and device id, the switches, the sign-in and sign-out buttons and
// the version text.
#include "content/ui/SettingsInterface.h"

#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceParts.h"
#include "core/text/GameUtils.h"
#include "engine/scene/Engine.h"
#include "engine/ui/widgets/Button.h"
#include "platform/panels/SettingPanel.h"

#include <string>

namespace game {

namespace {
using namespace sceneparts;
using namespace interfaceparts;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Builds the settings popup and hands SettingPanel the texts, marks and buttons it will update.
// Clicks call the panel's own methods, and the state shown to the player is changed by switching
// prepared objects on or off. The name, id and version texts start empty.
const Color kDim(0, 0, 0, 0.45f);

// A popup's root: full screen, a dimmed backdrop, and the frame that scales in and out.
GameObject* PopupRoot(const char* name, GameObject* parent) {
    auto* root = FullScreen(name, parent);
    Panel("Dim", root, kDim);
    return root;
}

// The returned outer box is the parent for all contents. Its face is kept even when the frame
// picture loads, but turned transparent so that it does not hide the picture.
GameObject* Frame(GameObject* root, Vector2 size, const std::string& title) {
    auto* edge = Box("Popup", root, {0, 0}, size, kFrameEdge, "UI/popup_frame.png");
    auto* face = BoxImage("Face", edge, {0, 0}, {size.x - 12, size.y - 12}, kFrame);
    face->raycastTarget = false;
    if (edge->GetComponent<engine::Image>()->sprite) face->color = Color(1, 1, 1, 0); // the frame draws it
    Caption("Title", edge, {0, size.y / 2 - 44}, 32, title, {size.x - 40, 56});
    return edge;
}

GameObject* BuildSettingPanel(GameObject* parent) {
    auto* root = PopupRoot("SettingPanel", parent);
    auto* panel = root->AddComponent<SettingPanel>();
    auto* frame = Frame(root, {480, 600}, GameUtils::GetTranslateText("Settings"));
    panel->popup = frame;
    panel->textName = Caption("TextName", frame, {0, 170}, 26, "", {420, 40});
    panel->textId = Caption("TextId", frame, {0, 120}, 16, "", {420, 30});
    // Makes one switch row and returns its strike mark, which the panel keeps. The name is both
    // object name and translation key. The lambda captures by reference and so is for use inside
    // this builder only, while the click handler copies the method pointer, since it lives on
    // after the builder returns.
    auto toggle = [&](const char* name, float y, void (SettingPanel::*onClick)()) {
        const std::string caption = GameUtils::GetTranslateText(name);
        auto* row = Button<SettingPanel>(name, caption.c_str(), frame, {0, y}, {300, 56}, kGreen, panel,
                                         [onClick](SettingPanel& p) { (p.*onClick)(); });
        // The off mark strikes the switch through.
        auto* slash = Box("Off", row, {0, 0}, {260, 6}, kRed);
        // The mark crosses the middle of the row, so it must let taps through to the button
        // beneath.
        slash->GetComponent<engine::Image>()->raycastTarget = false;
        slash->SetActive(false);
        return slash;
    };
    // Rows 56 high at steps of 65 leave gaps of 9.
    panel->slashMusic = toggle("Music", 50, &SettingPanel::OnClickMusic);
    panel->slashSound = toggle("Sound", -15, &SettingPanel::OnClickSound);
    panel->slashNoti = toggle("Notifications", -80, &SettingPanel::OnClickNoti);
    panel->btnLogin = Button<SettingPanel>("ButtonLogin", "Sign in", frame, {0, -160}, {220, 60}, kFrameEdge,
                                           panel, [](SettingPanel& p) { p.OnClickLogin(); });
    auto* dot = Box("LoginIcon", panel->btnLogin.Get(), {100, 22}, {16, 16}, kRed, "UI/dot_red.png");
    dot->SetActive(false);
    panel->loginIcon = dot;
    // Lies exactly over the sign-in button and starts hidden. The two share one place, so only one
    // of them should be active at a time.
    auto* logout = Box("ButtonLogout", frame, {0, -160}, {220, 60}, kFrameEdge, ButtonStyle(kFrameEdge));
    Caption("Caption", logout, {0, 0}, 24, GameUtils::GetTranslateText("Sign out"), {210, 50},
            Color::white());
    logout->SetActive(false);
    engine::WeakRef<SettingPanel> settings(panel);
    // Bound to the panel's Lifetime, with the weak reference checked at each tap, because the
    // handler calls the panel and not the button.
    logout->AddComponent<engine::Button>()->onClick.AddListener(
        [settings] {
            if (SettingPanel* p = settings.Get()) p->OnClickLogout();
        },
        panel->Lifetime());
    panel->btnLogout = logout;
    panel->textVersion = Caption("TextVersion", frame, {0, -250}, 18, "", {420, 30});
    Button<SettingPanel>("ButtonClose", "X", frame, {210, 270}, {56, 56}, kRed, panel,
                         [](SettingPanel& p) { p.OnClickClose(); });
    return root;
}

} // namespace

void RegisterSettingsInterfaceTemplates() {
    engine::Engine::Current().RegisterTemplate("SettingPanel", BuildSettingPanel);
}

} // namespace game
