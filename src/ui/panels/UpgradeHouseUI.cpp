// The building upgrade panel and its rows.
#include "ui/panels/UpgradeHouseUI.h"

#include "core/audio/AudioManager.h"
#include "core/bundles/SpriteController.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/records/saved/BuildingState.h"
#include "data/save/DataController.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "data/tables/ConfigWrapperItem.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/widgets/Button.h"
#include "engine/world2d/Camera.h"
#include "objects/buildings/BuildingLevelUp.h"
#include "objects/buildings/BuildingObject.h"
#include "progression/TutorialController.h"
#include "progression/tutorial/PassiveTutorialObject.h"
#include "ui/hud/UIPlay.h"
#include "ui/panels/shortfall/ResourceMissingElement.h"
#include "world/camera/CameraController.h"
#include "world/map/MapManager.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// RegisterMethod, InvokeUnique and CancelInvoke all find the delayed hint check by this name, so
// the three uses must share one string.
constexpr const char* CHECK_PASSIVE_TUT = "CheckSpawnPassiveTut";
constexpr int GEM_FONT_SIZE_FIRST = 44;

void SetShown(const engine::WeakRef<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

void PlayOnce(const engine::AudioClipPtr& clip) {
    if (!clip) return;
    if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlayOneShot(clip);
}

void Save() {
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

void Send(const Message& message, float delay = 0) {
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) bus->SendMessage(message, delay);
}

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// A missing controller counts as no tutorial running, so it does not hold back the upgrade button.
bool TutorialActive() {
    const TutorialController* tutorials = TutorialController::Instance();
    return tutorials != nullptr && !tutorials->ActiveTutorial().empty();
}
} // namespace

// ---- A row ---------------------------------------------------------------------------------------

bool UpgradeHouseElement::CheckCanUpgrade() const {
    // Delivered rows are left out because the panel's CheckCanUpgrade adds the ready rows to the
    // delivered ones; counting a row in both would spoil the sum.
    return HasEnoughItem() && !isCompleted;
}

void UpgradeHouseElement::SetShortGemFont(engine::Text& gem) {
    gem.fontSize = GEM_FONT_SIZE_FIRST;
    gem.fontSize = GEM_FONT_SIZE;
}

void UpgradeHouseElement::ClosePanel() {
    UpgradeHouseUI::CloseStatic();
}

// Takes the player's whole stock of the item, not the amount asked: with 4 held of 10 needed, 4
// are removed and the row still counts as delivered. TapUpgradeRow calls it only for a row that is
// short, so a surplus is not swallowed there.
void UpgradeHouseElement::ForceUpgrade() {
    if (isCompleted) return;
    DataWrapperItem::RemoveItem(id, DataWrapperItem::GetItem(id));
    Deliver();
}

void UpgradeHouseElement::OnClickFindSource() {
    // The panel makes way for the navigator, which points at a source of the item or opens where it is got.
    ClosePanel();
    if (MapManager* map = MapManager::Instance()) map->FindSource(id);
    // Completing the hint here only sets the flag; the hint objects are destroyed by the next
    // CheckSpawnPassiveTut.
    DataWrapperTutorialDialog::CompletePassiveTutorial(UpgradeHouseUI::FIND_HINT_ID);
    Save();
}

// Records the row's index in the building's state, then compares the number of records with the
// rows the next level asks. With three rows and 0 and 2 already recorded, delivering row 1 makes
// three and triggers LevelUp. Without a shown building there is no state, and nothing is recorded.
void UpgradeHouseElement::Deliver() {
    BuildingState* state = UpgradeHouseUI::houseState();
    if (state == nullptr) return;
    state->upgradeCompleted.push_back(elementIndex);
    ShowDelivered();
    const BuildingObject* building = UpgradeHouseUI::house();
    // The row count is read before LevelUp runs, because NextRow follows the building's current
    // level and would describe a different level afterwards.
    const BuildingData* next = building != nullptr ? UpgradeHouseUI::NextRow(building->id) : nullptr;
    const std::size_t rows = next != nullptr ? next->requirements.size() : 0;
    if (state->upgradeCompleted.size() >= rows)
        if (UpgradeHouseUI* panel = UpgradeHouseUI::ExistingInstance()) panel->LevelUp();
    // Sent after the possible level-up, so subscribers, this panel's Handle among them, work from
    // the finished state; the save comes last for the same reason.
    Send(Message::Of<ZelMessageType::OnDataChange>());
    Save();
}

// ---- The panel -----------------------------------------------------------------------------------

BuildingObject* UpgradeHouseUI::house() {
    return house_.Get();
}

BuildingState* UpgradeHouseUI::houseState() {
    const BuildingObject* building = house();
    return building != nullptr ? DataWrapperBuilding::GetBuildingState(building->id) : nullptr;
}

// Level 2 of 5 gives row 3, while level 5 of 5 gives row 5 again, not a row past the end. The
// inner std::max keeps the upper bound from dropping below 0, since std::clamp is undefined when
// its bounds are reversed.
const BuildingData* UpgradeHouseUI::NextRow(const std::string& buildingId) {
    const int max = ConfigWrapperBuilding::GetBuildingMaxLevel(buildingId);
    const int next = std::clamp(DataWrapperBuilding::GetBuildingLevel(buildingId) + 1, 0, std::max(max, 0));
    return ConfigWrapperBuilding::GetBuildingData(buildingId, next);
}

void UpgradeHouseUI::Initialize() {
    RegisterMethod(CHECK_PASSIVE_TUT, [this] { CheckSpawnPassiveTut(); });
}

void UpgradeHouseUI::OnEnable() {
    // The flag keeps a repeated enable from subscribing twice. It is set only once a bus was
    // found, so an enable that came too early is made good by the next one.
    if (subscribed_) return;
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
        bus->AddSubscriber(ZelMessageType::OnDataChange, this);
        bus->AddSubscriber(ZelMessageType::OnBuildHouse, this);
        subscribed_ = true;
    }
}

void UpgradeHouseUI::OnDisable() {
    if (!subscribed_) return;
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
        bus->RemoveSubscriber(ZelMessageType::OnDataChange, this);
        bus->RemoveSubscriber(ZelMessageType::OnBuildHouse, this);
    }
    // Cleared even when the bus is already gone; otherwise the next OnEnable would take the panel
    // for subscribed and skip it.
    subscribed_ = false;
}

// A data change only refreshes the hint and the upgrade button, while a finished build refills the
// whole panel through Init, without the opening animation.
void UpgradeHouseUI::Handle(const Message& message) {
    if (message.type == ZelMessageType::OnDataChange) {
        CheckSpawnPassiveTut();
        CheckCanUpgrade();
    } else if (message.type == ZelMessageType::OnBuildHouse) {
        if (const BuildingObject* building = house()) Init(building->id, false);
    }
}

// Makes the building current, settles a level-up still pending, fills the widgets and only then
// shows the panel and judges the upgrade button. An unknown id is logged and leaves the building
// shown before in place.
void UpgradeHouseUI::Init(const std::string& buildingId, bool shouldPlayAnimation) {
    MapManager* map = MapManager::Instance();
    BuildingObject* building = map != nullptr ? map->GetBuildingById(buildingId) : nullptr;
    if (building == nullptr) {
        engine::Log::Error("UpgradeHouseUI: no building \"" + buildingId + "\" on this island");
        return;
    }
    // Must precede houseState(), which finds its record through this static reference, as do the
    // rows when they deliver.
    house_ = building;
    BuildingState* state = houseState();
    if (state == nullptr) return;
    // Every row of a three-row level delivered and the level-up not yet done: it is done now, and the
    // panel stays open on the new level.
    if (state->upgradeCompleted.size() == ROWS) {
        LevelUp();
        // The nested call fills the panel for the new level; the outer one then carries on, so the
        // caller's wish for an animation is still honoured.
        Init(buildingId, false);
        if (engine::GameObject* frame = popup.Get()) {
            // LevelUp ends in OnClickClose, which has started the closing animation on this frame.
            // Killing it and restoring the scale keeps the panel open.
            engine::Tweens::Kill(frame->transform());
            frame->transform().SetLocalScale(1);
        }
        state = houseState();
        if (state == nullptr) return;
    }
    ShowHouse(building);

    gameObject()->SetActive(true);
    if (shouldPlayAnimation)
        if (engine::GameObject* frame = popup.Get()) {
            // The frame starts at zero so that it does not flash at full size before ScaleIn takes
            // hold.
            frame->transform().SetLocalScale(0);
            ScaleIn(frame);
        }
    CheckCanUpgrade();
    // The hint check waits a second after opening; OnClickClose cancels it if the player leaves
    // sooner.
    ManagerExtension::InvokeUnique(this, CHECK_PASSIVE_TUT, PASSIVE_TUT_DELAY);
}

void UpgradeHouseUI::ShowHouse(BuildingObject* building) {
    const std::string& id = building->id;
    const int level = DataWrapperBuilding::GetBuildingLevel(id);
    const int max = ConfigWrapperBuilding::GetBuildingMaxLevel(id);
    const BuildingState* state = houseState();

    // Picture: the base building's icon of the level.
    const BuildingData* current = DataWrapperBuilding::GetCurrentBuildingData(id);
    const std::string base = current != nullptr && !current->baseID.empty() ? current->baseID : id;
    // Joins the base id, or the building's own id when it has none, to the level: base "mill" at
    // level 2 gives "millx2". The level is clamped so that the name stays within the building's
    // range.
    const std::string picture = base + "x" + std::to_string(std::clamp(level, 0, std::max(max, 0)));
    if (auto* sprites = ManagerContainer::FindManager<SpriteController>()) {
        // The sprite may arrive after the icon is gone, so the callback holds a weak reference. A
        // null sprite leaves the present picture alone.
        engine::WeakRef<engine::Image> weak(icon.Get());
        sprites->GetIconSprite(
            picture,
            [weak](engine::SpritePtr sprite) {
                if (auto* image = weak.Get(); image && sprite) image->sprite = std::move(sprite);
            },
            this);
    }
    if (engine::Text* name = textHouseName.Get()) name->text = GameUtils::GetTranslateText("name_" + id);
    if (engine::Text* text = textLevel.Get())
        text->text = GameUtils::GetTranslateText("Level_", {std::to_string(level)});

    if (engine::Button* activate = btnActivate.Get()) {
        // A building still at level 0 gets a grey button even if it has a function panel.
        const bool usable = building->hasFunctionPanel && level > 0;
        activate->SetInteractable(usable);
        if (engine::Graphic* graphic = activate->targetGraphic.Get())
            graphic->color = usable ? engine::Color::white() : engine::Color(0.5f, 0.5f, 0.5f, 1);
    }

    const BuildingData* next = NextRow(id);
    const std::size_t rows = next != nullptr ? next->requirements.size() : 0;
    SetShown(completePanel, rows == 0);
    if (rows > elements.size())
        engine::Log::Error("UpgradeHouseUI: \"" + id + "\" asks " + std::to_string(rows) +
                           " rows at its next level; the panel shows " + std::to_string(elements.size()));
    // Element j shows requirement j, and elements past the last requirement are hidden: a level
    // asking two rows fills 0 and 1 and hides 2.
    for (std::size_t j = 0; j < elements.size(); ++j) {
        UpgradeHouseElement* row = elements[j].Get();
        if (row == nullptr) continue;
        if (j >= rows) {
            row->gameObject()->SetActive(false);
            continue;
        }
        const CountObject& need = next->requirements[j];
        // Deliver stores elementIndex and this looks for j, so each element's index must equal its
        // position in the list, or the wrong row would appear delivered.
        const bool done = state != nullptr && Contains(state->upgradeCompleted, static_cast<int>(j));
        row->Init(need.id, need.count, done);
    }

    const auto [statCurrent, statNext] = GetStatChange(id);
    // An empty second text means there is no pair to compare, so the single text replaces the two
    // values and the arrow.
    const bool solo = statNext.empty();
    if (engine::Text* text = textStatSolo.Get()) {
        text->text = statCurrent;
        text->gameObject()->SetActive(solo);
    }
    if (engine::Text* text = textStatCurrent.Get()) {
        text->text = statCurrent;
        text->gameObject()->SetActive(!solo);
    }
    if (engine::Text* text = textStatNext.Get()) {
        text->text = statNext;
        text->gameObject()->SetActive(!solo);
    }
    SetShown(arrowIcon, !solo);

    // A building without a translated description gets a blank text, which also clears the one
    // left by the building shown before.
    if (engine::Text* description = textDescription.Get())
        description->text = GameUtils::ContainTranslateText("des_" + id)
                                ? GameUtils::GetTranslateText("des_" + id)
                                : std::string();
}

// Works only from the design rows of the two levels, not from the panel. An empty second string
// tells ShowHouse to use the single-text layout.
std::pair<std::string, std::string> UpgradeHouseUI::GetStatChange(const std::string& buildingId) {
    const int level = DataWrapperBuilding::GetBuildingLevel(buildingId);
    const BuildingData* cur = ConfigWrapperBuilding::GetBuildingData(buildingId, level);
    const BuildingData* nxt = level + 1 <= ConfigWrapperBuilding::GetBuildingMaxLevel(buildingId)
                                  ? ConfigWrapperBuilding::GetBuildingData(buildingId, level + 1)
                                  : nullptr;
    // Equal crafting lists, empty ones included, mean the upgrade adds nothing to craft: its stat shows.
    if (cur != nullptr && nxt != nullptr && cur->canCraft == nxt->canCraft) {
        // The order is the priority, as only the first differing stat is returned: energy 10 and
        // 10, storage 50 and 80, food 5 and 6 gives "50" and "80", and the food change goes
        // unmentioned.
        const std::pair<int, int> stats[] = {{cur->baseEnergy, nxt->baseEnergy},
                                             {cur->storage, nxt->storage},
                                             {cur->maxFood, nxt->maxFood},
                                             {cur->reward.count, nxt->reward.count}};
        for (const auto& [a, b] : stats)
            if (a != b) return {std::to_string(a), std::to_string(b)};
        // Nothing differs, so both texts are empty and the single text stays blank.
        return {};
    }
    return {GameUtils::GetTranslateText("Unlock new item"), {}};
}

// Offers the upgrade button when what is still undelivered could be delivered now. With three
// rows, one delivered and two ready, 2 + 1 equals 3 and the button shows; with one ready the sum
// is 2 and it stays hidden. Hidden elements are skipped because they may still hold the values of
// an earlier building.
void UpgradeHouseUI::CheckCanUpgrade() {
    engine::Button* upgrade = btnUpgrade.Get();
    const BuildingObject* building = house();
    const BuildingState* state = houseState();
    if (upgrade == nullptr || building == nullptr || state == nullptr) return;
    const BuildingData* next = NextRow(building->id);
    const std::size_t rows = next != nullptr ? next->requirements.size() : 0;
    std::size_t ready = 0;
    for (const auto& entry : elements)
        if (const UpgradeHouseElement* row = entry.Get())
            if (row->gameObject()->activeSelf() && row->CheckCanUpgrade()) ++ready;
    // Without the rows > 0 test, 0 + 0 == 0 would show the button on a level that asks nothing.
    upgrade->gameObject()->SetActive(rows > 0 && ready + state->upgradeCompleted.size() == rows &&
                                     !TutorialActive());
}

// Reached from Deliver after the last row and from Init for a level-up left pending. When Apply
// refuses, there is no sound and the panel is not closed.
void UpgradeHouseUI::LevelUp() {
    BuildingObject* building = house();
    if (building == nullptr || !BuildingLevelUp::Apply(*building)) return;
    PlayOnce(upgradeClip);
    OnClickClose();
}

void UpgradeHouseUI::OnClickClose() {
    // A hint check still waiting from Init must not run on a panel that is closing.
    CancelInvoke(CHECK_PASSIVE_TUT);
    engine::GameObject* frame = popup.Get();
    // With no frame to animate, the panel is hidden at once.
    if (frame == nullptr) {
        gameObject()->SetActive(false);
        return;
    }
    // Stops an opening animation that is still running, so that it does not compete with the
    // closing one for the same scale.
    engine::Tweens::Kill(frame->transform());
    CloseWith(frame, {}, CLOSE_SECONDS);
}

void UpgradeHouseUI::CloseStatic() {
    if (UpgradeHouseUI* panel = ExistingInstance()) panel->OnClickClose();
}

void UpgradeHouseUI::OnClickActivate() {
    OnClickClose();
    // The target is fixed now instead of read in the callback, because the panel may show another
    // building by then. The weak reference covers a building destroyed during the delay.
    engine::WeakRef<BuildingObject> target(house());
    // The building's panel opens while this one is still closing.
    engine::Tweens::DelayedCall(ACTIVATE_DELAY, [target] {
        if (BuildingObject* building = target.Get()) building->OpenFunctionPanel();
    });
}

// Uses the open rows one after another, through the same OnClickUse as TapUpgradeRow; hidden and
// delivered rows are passed over.
void UpgradeHouseUI::OnClickUpgrade() {
    for (const auto& entry : elements)
        if (UpgradeHouseElement* row = entry.Get())
            if (row->gameObject()->activeSelf() && !row->IsCompleted()) row->OnClickUse();
}

// Keeps the map's own order, which next and previous rely on to step through the same ring in
// opposite directions.
std::vector<BuildingObject*> UpgradeHouseUI::UpgradeCandidates() const {
    std::vector<BuildingObject*> candidates;
    const MapManager* map = MapManager::Instance();
    if (map == nullptr) return candidates;
    for (BuildingObject* building : map->GetAllBuildingOnMap()) {
        // CanUpgrade needs somewhere to write its reason; only the yes or no matters here.
        int reject = 0;
        if (building->needPathExist || !building->CanUpgrade(reject)) continue;
        candidates.push_back(building);
    }
    return candidates;
}

void UpgradeHouseUI::OnClickGoToNextHouse() {
    const std::vector<BuildingObject*> candidates = UpgradeCandidates();
    if (candidates.empty()) return;
    auto at = std::find(candidates.begin(), candidates.end(), house());
    // Wraps at the end: among A, B and C, B leads to C and C to A. A shown building that is no
    // candidate itself also leads to A. The end test comes first, since stepping past end() is
    // undefined.
    BuildingObject* chosen =
        at == candidates.end() || std::next(at) == candidates.end() ? candidates.front() : *std::next(at);
    Init(chosen->id, true);
    if (CameraController* camera = CameraController::Instance())
        camera->MoveTo(chosen->gameObject(), {0, 1, 0}, CAMERA_SECONDS);
}

void UpgradeHouseUI::OnClickGoToPreviousHouse() {
    const std::vector<BuildingObject*> candidates = UpgradeCandidates();
    auto at = std::find(candidates.begin(), candidates.end(), house());
    // Unlike the next button, this does nothing when the shown building is no candidate. The test
    // also covers an empty list, so back() below always has an element; from the first building
    // the step wraps to the last.
    if (at == candidates.end()) return;
    BuildingObject* chosen = at == candidates.begin() ? candidates.back() : *std::prev(at);
    Init(chosen->id, true);
    if (CameraController* camera = CameraController::Instance())
        camera->MoveTo(chosen->gameObject(), {0, 1, 0}, CAMERA_SECONDS);
}

// Runs a second after Init and again on data changes, so it must bear repetition: it keeps one
// hint and moves it to the first visible, undelivered row that is short of its item.
void UpgradeHouseUI::CheckSpawnPassiveTut() {
    if (DataWrapperTutorialDialog::IsPassiveTutorialCompleted(FIND_HINT_ID)) {
        // The hints go once the find button was used.
        if (engine::GameObject* hint = passiveTutObject.Get()) engine::Object::Destroy(hint);
        if (engine::GameObject* hint = textPassiveTutObject.Get()) engine::Object::Destroy(hint);
        return;
    }
    UpgradeHouseElement* target = nullptr;
    for (const auto& entry : elements) {
        UpgradeHouseElement* row = entry.Get();
        if (row != nullptr && row->gameObject()->activeSelf() && !row->IsCompleted() &&
            !row->HasEnoughItem()) {
            target = row;
            break;
        }
    }
    if (target == nullptr) return;
    engine::GameObject* under = target->btnSearch.Get();
    if (under == nullptr) return;
    // A living hint is moved, not created anew. Returning here also keeps a second text hint from
    // being made, as that one is created only along with the first.
    if (engine::GameObject* hint = passiveTutObject.Get()) {
        hint->SetParent(under);
        hint->transform().SetLocalScale(1);
        return;
    }
    if (passiveTutTemplate.empty()) return;
    engine::Engine& engine = engine::Engine::Current();
    if (engine::GameObject* hint = engine.Instantiate(passiveTutTemplate, under)) {
        hint->SetName("PassiveTut_" + std::to_string(FIND_HINT_ID));
        PassiveTutorialObject::AssignId(hint, FIND_HINT_ID);
        hint->transform().SetLocalScale(1);
        passiveTutObject = hint;
    }
    if (!textPassiveTutTemplate.empty())
        if (engine::GameObject* text = engine.Instantiate(textPassiveTutTemplate, gameObject())) {
            auto& rect = engine::RectTransform::Of(text);
            rect.SetAnchors({0.5f, 0}, {0.5f, 0});
            rect.SetAnchoredPosition({0, 0});
            if (auto* label = text->GetComponentInChildren<engine::Text>())
                label->text = GameUtils::GetTranslateText("Click button find to find missing resource");
            textPassiveTutObject = text;
        }
}

// Acts for the player on one row: a row held in full takes the normal OnClickUse, a short one goes
// through ForceUpgrade. A closed panel or a delivered row is left alone, so a repeated tap does
// not record the row twice.
void UpgradeHouseUI::TapUpgradeRow(int row) {
    if (!IsOpen()) return;
    // The negative test has to come before the cast to size_t below, where -1 would become a huge
    // index. With only two elements, row 2 is refused although ROWS would allow it.
    if (row < 0 || row >= static_cast<int>(ROWS) || row >= static_cast<int>(elements.size())) return;
    UpgradeHouseElement* element = elements[static_cast<std::size_t>(row)].Get();
    if (element == nullptr || element->IsCompleted()) return;
    if (element->HasEnoughItem())
        element->OnClickUse();
    else
        element->ForceUpgrade();
}

} // namespace game
