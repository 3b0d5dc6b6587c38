// The HUD's avatar icon (a framed picture with its dot, in the top bar's left column) and the avatar
// picker (a grid of framed cells, each with its highlight behind the picture and its tick in the corner).
#include "content/ui/platform/AvatarInterface.h"

#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceParts.h"
#include "core/text/GameUtils.h"
#include "engine/scene/Engine.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/widgets/Button.h"
#include "platform/panels/AvatarElement.h"
#include "platform/panels/PanelAvatar.h"
#include "platform/panels/SetAvatar.h"

#include <string>

namespace game {

namespace {
using namespace sceneparts;
using namespace interfaceparts;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr const char* PICKER_TEMPLATE = "PanelAvatar";
constexpr int COLUMNS = 4;
constexpr Vector2 CELL{96, 96};
constexpr float CELL_STEP = 112;
// Beside the side-quest pass, clear of the level bar above and of the quest list below.
constexpr Vector2 HUD_ICON_AT{-146, -104};
constexpr Vector2 HUD_ICON{64, 64};

const Color kDim(0, 0, 0, 0.45f);
const Color kHighlight(1, 0.82f, 0.25f, 1);

GameObject* BuildCell(GameObject* parent, int index, Vector2 at) {
    const std::string name = "Avatar" + std::to_string(index);
    auto* cell = Box(name.c_str(), parent, at, CELL, kCell, "UI/cell.png");
    auto* element = cell->AddComponent<AvatarElement>();
    auto* highlight =
        Box("Highlight", cell, {0, 0}, {CELL.x + 10, CELL.y + 10}, kHighlight, Touch::PassesThrough);
    highlight->SetActive(false);
    element->highlight = highlight;
    // No picture until the cell asks for its own: a cell that shows one keeps it.
    auto* icon =
        BoxImage("Icon", cell, {0, 0}, {CELL.x - 12, CELL.y - 12}, Color::white(), Touch::PassesThrough);
    element->icon = icon;
    auto* tick = Box("Tick", cell, {CELL.x / 2 - 14, -CELL.y / 2 + 14}, {32, 32}, kGreen, "UI/tick.png",
                     Touch::PassesThrough);
    tick->SetActive(false);
    element->tick = tick;
    Tap<AvatarElement>(cell, element, [](AvatarElement& e) { e.OnClickSelected(); });
    return cell;
}

GameObject* BuildPicker(GameObject* parent) {
    auto* root = FullScreen(PICKER_TEMPLATE, parent);
    Panel("Dim", root, kDim);
    auto* panel = root->AddComponent<PanelAvatar>();
    const int cells = AVATAR_COUNT + 1;
    const int rows = (cells + COLUMNS - 1) / COLUMNS;
    const Vector2 size{COLUMNS * CELL_STEP + 48, rows * CELL_STEP + 150};
    auto* frame = Box("Popup", root, {0, 0}, size, kFrameEdge, "UI/popup_frame.png");
    auto* face = BoxImage("Face", frame, {0, 0}, {size.x - 12, size.y - 12}, kFrame, Touch::PassesThrough);
    if (frame->GetComponent<engine::Image>()->sprite) face->color = Color(1, 1, 1, 0);
    panel->popup = frame;
    FitCaption("Title", frame, {0, size.y / 2 - 44}, 32, GameUtils::GetTranslateText("Avatar"),
               {size.x - 120, 56});
    auto* grid = UiObject("Grid", frame);
    engine::RectTransform::Of(grid).SetAnchoredPosition({0, -30});
    const float left = -(COLUMNS - 1) * CELL_STEP / 2;
    const float top = (rows - 1) * CELL_STEP / 2;
    for (int i = 0; i < cells; ++i) {
        const Vector2 at{left + static_cast<float>(i % COLUMNS) * CELL_STEP,
                         top - static_cast<float>(i / COLUMNS) * CELL_STEP};
        panel->elements.emplace_back(BuildCell(grid, i, at)->GetComponent<AvatarElement>());
    }
    Button<PanelAvatar>("ButtonClose", "X", frame, {size.x / 2 - 40, size.y / 2 - 40}, {56, 56}, kRed, panel,
                        [](PanelAvatar& p) { p.OnClickClose(); });
    return root;
}

} // namespace

void RegisterAvatarInterfaceTemplates() {
    engine::Engine::Current().RegisterTemplate(PICKER_TEMPLATE, BuildPicker);
}

PopupTemplate AvatarPopupTemplate() {
    return PanelAvatar::TemplateOf(PICKER_TEMPLATE);
}

void BuildAvatarIcon(GameObject* topBar) {
    auto* go = Box("BtnAvatar", topBar, HUD_ICON_AT, HUD_ICON, kFrameEdge, "UI/cell.png");
    auto* icon = go->AddComponent<SetAvatar>();
    icon->avatarIcon =
        BoxImage("Icon", go, {0, 0}, {HUD_ICON.x - 8, HUD_ICON.y - 8}, Color::white(), Touch::PassesThrough);
    Tap<SetAvatar>(go, icon, [](SetAvatar& a) { a.OnClickOpenAvatarPanel(); });
    // Shown until the picker has been opened once; the icon hides it from then on.
    icon->iconStatus =
        Box("IconStatus", go, {24, 24}, {20, 20}, kRed, "UI/dot_red.png", Touch::PassesThrough);
}

} // namespace game
