// The cheat panel of an island scene: its opening button, its fields and its cheats, as plain boxes and
// labels.
#include "content/ui/island/CheatPanelInterface.h"

#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceParts.h"
#include "devtools/CheatButton.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/InputField.h"

#include <functional>
#include <string>
#include <utility>

namespace game {

namespace {
using namespace sceneparts;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

// The panel keeps its own darker ink, so it takes the shared parts one by one.
using interfaceparts::Box;
using interfaceparts::FitCaption;

// Above the popup layer and the flying icons, below the curtain.
constexpr int CHEAT_ORDER = 400;
constexpr Vector2 SHEET_SIZE{500, 660};
// Rows are 48 high, so a step of 62 leaves 14 between them.
constexpr float ROW_STEP = 62;
constexpr float FIRST_ROW = 230;

const Color kSheet(0.12f, 0.14f, 0.18f, 0.94f);
const Color kField(1, 1, 1, 1);
const Color kButton(0.25f, 0.45f, 0.75f, 1);
const Color kToggle(0.55f, 0.2f, 0.55f, 0.9f);
const Color kInk(0.1f, 0.1f, 0.1f, 1);

constexpr interfaceparts::ButtonLook kActions = interfaceparts::PlainButtons(22, 12);

// A button of the panel; a tap after the panel went does nothing.
GameObject* CheatAction(const char* name, const char* caption, GameObject* parent, Vector2 position,
                        Vector2 size, CheatButton* panel, std::function<void(CheatButton&)> onClick,
                        Color colour = kButton) {
    // The callback was taken by value, so it is moved on instead of copied. The panel is passed
    // even for taps that ignore it, since the shared button is bound to a component.
    return interfaceparts::Button<CheatButton>(name, caption, parent, position, size, colour, panel,
                                               std::move(onClick), kActions);
}

// A number field with its prompt shown while it is empty.
engine::InputField* NumberField(const char* name, const char* prompt, GameObject* parent, Vector2 position) {
    constexpr Vector2 size{150, 48};
    auto* go = Box(name, parent, position, size, kField);
    auto* field = go->AddComponent<engine::InputField>();
    field->contentType = engine::InputField::ContentType::IntegerNumber;
    // Nine digits give at most 999999999, which fits a 32-bit integer; a tenth digit could go past
    // 2147483647.
    field->characterLimit = 9;
    field->targetGraphic = go->GetComponent<engine::Image>();
    field->textComponent = FitCaption("Caption", go, {0, 0}, 24, "", {size.x - 12, size.y - 6}, kInk, 12);
    // The hint fills the same area as the typed text, 138 by 42, and ignores raycasts so that a
    // tap on it reaches the field behind.
    auto* hint = Label("Placeholder", go, {0, 0}, 20, {size.x - 12, size.y - 6});
    hint->text = prompt;
    hint->color = Color(0.45f, 0.45f, 0.45f, 1);
    hint->raycastTarget = false;
    field->placeholder = hint;
    return field;
}

// Rows count down from the top: row 0 is at 230, row 4 at -18 and row 8 at -266. The last one ends
// at -290, which is 40 above the sheet's bottom edge at -330.
float RowY(int row) {
    return FIRST_ROW - ROW_STEP * static_cast<float>(row);
}
} // namespace

// Builds the whole tree at once: canvas, holder with the component, view, and in the view the
// sheet and its opener. The component must exist before the first CheatAction, because the buttons
// bind to it. Number fields are stored on the component, while most buttons call one of its
// methods; opening and closing the sheet is handled right here by the callbacks. The caller gets
// the component, not the canvas.
CheatButton* BuildCheatPanel() {
    auto* canvas = interfaceparts::ReferenceCanvas("CheatCanvas", CHEAT_ORDER);

    // The component's object holds everything, so a device off the tester list shows none of it.
    auto* holder = FullScreen("CheatPanel", canvas);
    auto* panel = holder->AddComponent<CheatButton>();
    auto* root = FullScreen("View", holder);
    // The view is a child of the component's object, so hiding it leaves that object itself
    // active.
    panel->testerView = root;

    auto* sheet = Box("Sheet", root, {0, 0}, SHEET_SIZE, kSheet);
    // The two callbacks below can outlive the sheet, so they hold it weakly and do nothing once it
    // is gone.
    engine::WeakRef<GameObject> sheetRef(sheet);
    // One button opens and closes: it flips the sheet's own active flag. It is built after the
    // sheet, so it lies on top where the two overlap and can still be tapped.
    auto* opener = CheatAction(
        "BtnCheat", "Cheat", root, {0, 0}, {84, 44}, panel,
        [sheetRef](CheatButton&) {
            if (GameObject* shown = sheetRef.Get()) shown->SetActive(!shown->activeSelf());
        },
        kToggle);
    // Low on the left, above the bottom bar and below the quest list.
    auto& openerRect = engine::RectTransform::Of(opener);
    // CheatAction placed the button relative to the centre. Moving both anchors to the lower left
    // corner makes the offset count from there, whatever the screen's size.
    openerRect.SetAnchors({0, 0}, {0, 0});
    openerRect.SetAnchoredPosition({52, 215});

    auto* title = Label("Title", sheet, {0, SHEET_SIZE.y / 2 - 32}, 28, {SHEET_SIZE.x - 100, 44});
    title->text = "Cheats";
    title->color = Color::white();
    // This one hides instead of flipping, so a repeated tap cannot reopen the sheet.
    CheatAction("BtnClose", "X", sheet, {SHEET_SIZE.x / 2 - 32, SHEET_SIZE.y / 2 - 32}, {48, 48}, panel,
                [sheetRef](CheatButton&) {
                    if (GameObject* shown = sheetRef.Get()) shown->SetActive(false);
                });

    // A field and its cheat per row; then rows of plain cheats.
    constexpr float FIELD_X = -150;
    constexpr float ACTION_X = 40;
    constexpr float SECOND_X = 175;
    // The left edges line up at x -45 in the field rows: 40 - 85 for this size, 75 - 120 for the
    // wide quest button and 15 - 60 for the small one. Fields end at -75, which leaves a gap of
    // 30.
    constexpr Vector2 ACTION{170, 48};
    constexpr Vector2 SMALL{120, 48};
    // The taps in these rows pass no number along, so the field stored on the panel is the link
    // between what was typed and the component.
    panel->inputFieldQuestLevel = NumberField("FieldQuestLevel", "level", sheet, {FIELD_X, RowY(0)});
    CheatAction("BtnGoQuest", "Go to quest level", sheet, {ACTION_X + 35, RowY(0)}, {240, 48}, panel,
                [](CheatButton& c) { c.OnClickGoQuest(); });
    panel->inputFieldExp = NumberField("FieldExp", "exp", sheet, {FIELD_X, RowY(1)});
    CheatAction("BtnSetExp", "Set exp", sheet, {ACTION_X, RowY(1)}, ACTION, panel,
                [](CheatButton& c) { c.OnClickSetExp(); });
    panel->inputFieldGem = NumberField("FieldGem", "gems", sheet, {FIELD_X, RowY(2)});
    CheatAction("BtnSetGem", "Set gems", sheet, {ACTION_X, RowY(2)}, ACTION, panel,
                [](CheatButton& c) { c.OnClickSetGem(); });
    panel->inputFieldCoin = NumberField("FieldCoin", "coins", sheet, {FIELD_X, RowY(3)});
    CheatAction("BtnSetCoin", "Set coins", sheet, {ACTION_X, RowY(3)}, ACTION, panel,
                [](CheatButton& c) { c.OnClickSetCoin(); });
    panel->inputFieldSetInventory = NumberField("FieldInventory", "room", sheet, {FIELD_X, RowY(4)});
    CheatAction("BtnSetInventory", "Set room", sheet, {ACTION_X - 25, RowY(4)}, SMALL, panel,
                [](CheatButton& c) { c.OnClickSetInventory(); });
    // Reset takes no number, so it shares the row with Set room. It ends at x 235, inside the
    // sheet's half width of 250.
    CheatAction("BtnResetInventory", "Reset room", sheet, {SECOND_X, RowY(4)}, SMALL, panel,
                [](CheatButton& c) { c.OnClickResetInventory(); });
    panel->inputFieldMapClear = NumberField("FieldMapClear", "island", sheet, {FIELD_X, RowY(5)});
    CheatAction("BtnClearMap", "Forget island", sheet, {ACTION_X, RowY(5)}, ACTION, panel,
                [](CheatButton& c) { c.OnClearMapData(); });

    // Three buttons of 150 at a step of 160 leave gaps of 10 and span x -235 to 235.
    constexpr float LEFT = -160, MIDDLE = 0, RIGHT = 160;
    constexpr Vector2 THIRD{150, 48};
    // The argument is the number of hours, so it must agree with the caption; the next button
    // calls the same method with 24.
    CheatAction("BtnAddHour", "+1 hour", sheet, {LEFT, RowY(6)}, THIRD, panel,
                [](CheatButton& c) { c.OnClickAddTime(1); });
    CheatAction("BtnAddDay", "+24 hours", sheet, {MIDDLE, RowY(6)}, THIRD, panel,
                [](CheatButton& c) { c.OnClickAddTime(24); });
    CheatAction("BtnFullEnergy", "Full energy", sheet, {RIGHT, RowY(6)}, THIRD, panel,
                [](CheatButton& c) { c.OnClickSetFullEnergy(); });
    CheatAction("BtnDisableTut", "Skip tutorials", sheet, {LEFT, RowY(7)}, THIRD, panel,
                [](CheatButton& c) { c.DisableTut(); });
    CheatAction("BtnEnableTut", "Tutorials on", sheet, {MIDDLE, RowY(7)}, THIRD, panel,
                [](CheatButton& c) { c.EnableTut(); });
    CheatAction("BtnTestAds", "Test ads", sheet, {RIGHT, RowY(7)}, THIRD, panel,
                [](CheatButton& c) { c.OnClickTestAds(); });
    // No island ships the scene "Cheat", so the panel offers no way there.
    CheatAction("BtnCullClouds", "Clouds layer", sheet, {LEFT, RowY(8)}, THIRD, panel,
                [](CheatButton& c) { c.OnClickCulling("Cloud"); });
    // The string passed to the component picks what is switched, not the caption, so the caption
    // can be reworded freely but the string cannot.
    CheatAction("BtnCullMinerals", "Minerals layer", sheet, {MIDDLE, RowY(8)}, THIRD, panel,
                [](CheatButton& c) { c.OnClickCulling("Mineral"); });
    // Starts closed, so the opener's first tap finds the flag off and turns it on. The fields and
    // buttons are already wired by then.
    sheet->SetActive(false);
    return panel;
}

} // namespace game
