// The seven-day login reward's popup: the fill, the countdown, the closing claims, the animal's placement
// and its preview.
#include "liveops/dailyreward/DailyRewardPanel.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerExtension.h"
#include "core/utils/Utils.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/Application.h"
#include "engine/scene/Screen.h"
#include "engine/services/RemoteContent.h"
#include "engine/tween/Tweens.h"
#include "engine/world2d/Camera.h"
#include "liveops/dailyreward/DailyRewardController.h"
#include "liveops/dailyreward/DailyRewardElement.h"
#include "objects/animals/Animal.h"
#include "platform/FirebaseServiceController.h"
#include "ui/framework/ItemProp.h"
#include "ui/framework/Seam.h"
#include "ui/framework/seams/IHudCounters.h"
#include "ui/framework/seams/IMoveBar.h"
#include "world/camera/CameraController.h"
#include "world/grid/BuildingManager.h"
#include "world/grid/GridBuildSystem.h"
#include "world/pathfinding/IsometricPathFinding.h"

#include <string>

namespace game {

namespace {

using engine::PlayerPrefs;

void SetShown(const engine::WeakRef<engine::GameObject>& part, bool shown) {
    if (engine::GameObject* go = part.Get()) go->SetActive(shown);
}

// Seconds until the window closes, negative once it has passed. With activeTime 100, a start of
// 1000 and the clock at 1070, 100 + 1000 - 1070 leaves 30. Without a stored start the clock stands
// in for it, so the full activeTime is left.
int64_t TimeLeft(const DailyRewardConfig& data) {
    const int64_t start = PlayerPrefs::HasKey(DailyRewardController::START_PREF)
                              ? PlayerPrefs::GetInt(DailyRewardController::START_PREF, 0)
                              : TimeManager::UnixTimeNow();
    return static_cast<int64_t>(data.activeTime) + start - TimeManager::UnixTimeNow();
}

engine::GameObject* BuildButton() {
    IHudCounters* hud = Seam<IHudCounters>::ExistingInstance();
    return hud != nullptr ? hud->CounterIcon(HudCounter::Build) : nullptr;
}

// The free area of the object's size nearest `start` within `range` cells; `start` itself when none.
engine::Vector2Int FreeCellNear(const MoveableObject& object, engine::Vector2Int start, int range) {
    engine::Vector2Int cell = start;
    // The search writes its find into the cell, so a failed search puts the start back rather than
    // return whatever was left there. Without a path finder the start is returned unsearched.
    if (const IsometricPathFinding* paths = IsometricPathFinding::Instance())
        if (!paths->FindEmptyPosition(start, object.area.size, range, cell)) cell = start;
    return cell;
}

} // namespace

// Gives the cells their indexes and rewards before any Show, whose captions need the index. A
// missing setting becomes a default one, and a cell beyond the end of the reward list gets an
// empty reward instead of reading past it.
void DailyRewardPanel::Initialize() {
    data = FirebaseServiceController::GetDailyRewardConfig().value_or(DailyRewardConfig{});
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (DailyRewardElement* cell = elements[i].Get())
            cell->InitData(i < data.config.size() ? data.config[i] : CountObject{});
}

void DailyRewardPanel::Awake() {
    const engine::WeakRef<DailyRewardPanel> self(this);
    // Going to the background with the popup open and the window over claims what is still
    // claimable. The test is strict: at exactly 0 seconds left nothing is claimed yet. A hidden
    // popup claims nothing here.
    pauseToken_ = engine::Application::pauseNotice().Subscribe(
        [self](bool paused) {
            DailyRewardPanel* panel = self.Get();
            if (panel == nullptr || !paused || !panel->IsShown()) return;
            if (TimeLeft(panel->data) < 0) panel->AutoEarnReward();
        },
        Lifetime());
}

void DailyRewardPanel::OnDestroy() {
    // At shutdown the engine may be gone before the popup, so the notice is touched only while an
    // engine is current.
    if (engine::Engine::HasCurrent()) engine::Application::pauseNotice().Unsubscribe(pauseToken_);
}

bool DailyRewardPanel::IsShown() const {
    return gameObject()->activeInHierarchy();
}

// The stored day is the index of the last unlocked cell, not a count: a value of 2 unlocks cells
// 0, 1 and 2. With nothing stored it reads 0, so the first cell is claimable.
bool DailyRewardPanel::IsClaimable(int32_t day) {
    return day <= PlayerPrefs::GetInt(DailyRewardController::DAY_PREF, 0) &&
           !DailyRewardElement::IsClaimed(day);
}

// Clears only the claimed marks; the claim count and the unlocked day have keys of their own and
// stay.
void DailyRewardPanel::DeleteKey() {
    for (int32_t i = 0; i < CELLS; ++i)
        PlayerPrefs::DeleteKey(std::string(DailyRewardElement::CLAIMED_PREF).append(std::to_string(i)));
}

void DailyRewardPanel::Show() {
    // A flag left standing from an earlier animal claim would make OnClickClose return without
    // closing the window.
    earningAnimal_ = false;
    gameObject()->SetAsLastSibling();
    SetShown(showInfo, false);
    SetShown(background, true);
    OpenWith(popup.Get());
    InitPanel();
}

// Rebuilds every cell from the prefs on each Show. With the stored day at 2 and only cell 0
// claimed, cell 0 is covered, cells 1 and 2 are claimable, and cells 3 to 6 keep the normal look.
void DailyRewardPanel::InitPanel() {
    const int32_t d = PlayerPrefs::GetInt(DailyRewardController::DAY_PREF, 0);
    for (std::size_t k = 0; k < elements.size(); ++k) {
        DailyRewardElement* cell = elements[k].Get();
        if (cell == nullptr) continue;
        const auto i = static_cast<int32_t>(k);
        const bool claimed = DailyRewardElement::IsClaimed(i);
        // Init takes the claimed cover off, so ShowMask has to come after it for a claimed cell.
        cell->Init(false);
        if (i == d) {
            cell->Init(!claimed);
            if (claimed) cell->ShowMask();
        } else if (i < d) {
            if (claimed)
                cell->ShowMask();
            else
                cell->Init(true);
        }
    }
    // Stops the loop of an earlier Show, or two would write the same text. The text is switched on
    // again because a countdown that ran out has hidden it.
    StopCoroutine(countDown_);
    if (engine::Text* text = countDownText.Get()) text->gameObject()->SetActive(true);
    countDown_ = StartCoroutine(CountDown());
}

engine::Routine DailyRewardPanel::CountDown() {
    while (true) {
        const int64_t left = TimeLeft(data);
        if (engine::Text* text = countDownText.Get())
            text->text = Utils::FormatTimeDay(static_cast<int>(left));
        // The wait uses real time, so a paused or slowed game clock does not hold the countdown
        // back. The end is tested after the wait, so even a window already over shows its text for
        // about a second before it is hidden.
        co_await engine::WaitSecondsRealtime{1};
        if (TimeLeft(data) > 0) continue;
        if (engine::Text* text = countDownText.Get()) text->gameObject()->SetActive(false);
        co_return;
    }
}

void DailyRewardPanel::OnClickClose() {
    // The claims come before the test below, because EarnAnimal sets the flag that the test reads.
    // Closing first would start a second close on the same window.
    AutoEarnReward();
    // The animal's claim closes the window itself and places the animal when it has closed.
    if (earningAnimal_) return;
    CloseWith(popup.Get());
}

// Goes through the cells by rising index, so the animal's cell comes last. With the stored day at
// 3 and cell 0 claimed, it claims 1, 2 and 3. Each claim stores its mark at once, so a second call
// finds nothing left to claim among them.
void DailyRewardPanel::AutoEarnReward() {
    for (std::size_t k = 0; k < elements.size(); ++k)
        if (DailyRewardElement* cell = elements[k].Get(); cell && IsClaimable(static_cast<int32_t>(k)))
            cell->OnClickReward();
}

void DailyRewardPanel::DelayShowPanel() {
    // The popup is inactive while it waits: the wait runs on the container's surviving holder.
    const engine::WeakRef<DailyRewardPanel> self(this);
    // A new call drops the wait still pending, so repeated calls restart the delay and lead to one
    // Show.
    delayShow_.Stop();
    delayShow_ = ManagerExtension::DelayInvoke(
        this,
        [self] {
            if (DailyRewardPanel* panel = self.Get()) panel->Show();
        },
        static_cast<float>(SHOW_DELAY), false);
}

// Only the picture of the grant: a day outside the cells or a cell without an icon skips the
// flight and changes nothing else.
void DailyRewardPanel::FlyReward(int32_t day, const std::string& id, int amount) {
    if (day < 0 || day >= static_cast<int32_t>(elements.size())) return;
    DailyRewardElement* cell = elements[static_cast<std::size_t>(day)].Get();
    engine::GameObject* from = cell && cell->icon.Get() ? cell->icon.Get()->gameObject() : nullptr;
    if (from == nullptr) return;
    const engine::Vector3 at = ItemProp::OverlayPointOf(from);
    ItemProp::Spawn(id, amount, engine::Vector2{at.x, at.y}, true);
}

void DailyRewardPanel::EarnAnimal() {
    // Set before the close begins, so that OnClickClose, when its claims led here, leaves the
    // window to this method. The close callback clears it.
    earningAnimal_ = true;
    engine::GameObject* window = popup.Get();
    // A scale animation still running on the window would work against the closing one.
    if (window) engine::Tweens::Kill(window->transform());
    DailyRewardElement* last = elements.size() >= CELLS ? elements[CELLS - 1].Get() : nullptr;
    engine::GameObject* from = last && last->icon.Get() ? last->icon.Get()->gameObject() : nullptr;
    if (from != nullptr) {
        // The icon's place is read before the close starts to scale the window, as the icon moves
        // with it.
        const engine::Vector3 at = ItemProp::OverlayPointOf(from);
        ItemProp::Spawn(DailyRewardController::ANIMAL, 1, engine::Vector2{at.x, at.y}, BuildButton(), true,
                        ICON_SECONDS);
    }
    const engine::WeakRef<DailyRewardPanel> self(this);
    // Placement waits for the close to finish, so the popup does not cover the animal. If the
    // popup is destroyed meanwhile, no animal is made here.
    CloseWith(window, [self] {
        if (DailyRewardPanel* panel = self.Get()) {
            panel->earningAnimal_ = false;
            panel->SpawnForPlacement();
        }
    });
}

void DailyRewardPanel::SpawnForPlacement() {
    auto load = engine::RemoteContent::Current().Instantiate(DailyRewardController::ANIMAL,
                                                             BuildingManager::GetGridObjectParent<Animal>());
    // The callback captures nothing of the popup, so the animal is still placed if the popup goes
    // away during the load.
    load->OnCompleted([](const engine::ContentRequest<engine::WeakRef<engine::GameObject>>& done) {
        engine::GameObject* made = done.succeeded() ? done.result().Get() : nullptr;
        auto* animal = made != nullptr ? made->GetComponent<Animal>() : nullptr;
        if (animal == nullptr) {
            // The item is held: the build menu's card places it later.
            engine::Log::Error("daily reward: no animal template \"" +
                               std::string(DailyRewardController::ANIMAL) + "\" to place");
            // An object that loaded but carries no Animal would otherwise stay in the scene with
            // nothing to manage it.
            if (made != nullptr) engine::Object::Destroy(made);
            return;
        }
        // Stays at cell (0, 0) when there is no grid; otherwise it becomes the cell under the
        // middle of the screen.
        engine::Vector2Int centre{};
        if (GridBuildSystem* grid = GridBuildSystem::Instance())
            centre = grid->ScreenToCell({static_cast<float>(engine::Screen::width() / 2),
                                         static_cast<float>(engine::Screen::height() / 2), 0});
        animal->MoveToCell(FreeCellNear(*animal, centre, PLACE_RANGE));
        animal->SetOverlay(true);
        animal->OnStartBuilding();
        if (IMoveBar* bar = Seam<IMoveBar>::ExistingInstance())
            bar->SubscribeNoCallBack([] {
                // The pointer is read when the bar runs the callback, not when it is registered,
                // so the icon takes off from where the pointer is by then.
                const engine::Vector3 pointer = engine::Input::mousePosition();
                ItemProp::Spawn(DailyRewardController::ANIMAL, 1, engine::Vector2{pointer.x, pointer.y},
                                BuildButton(), true, ICON_SECONDS);
            });
        animal->PlaySound();
        if (CameraController* camera = CameraController::Instance())
            camera->MoveTo(animal->gameObject(), CAMERA_SECONDS);
    });
}

void DailyRewardPanel::OnClickInfo() {
    const engine::WeakRef<DailyRewardPanel> self(this);
    engine::GameObject* window = popup.Get();
    // Runs after the window has scaled out, or at once when there is no window. The popup is
    // looked up again because it may be gone by then. A preview is made only while countDog is 0,
    // so a second press does not add another animal.
    auto reveal = [self] {
        DailyRewardPanel* panel = self.Get();
        if (panel == nullptr) return;
        SetShown(panel->showInfo, true);
        SetShown(panel->background, false);
        if (panel->countDog == 0) panel->SpawnPreview();
    };
    if (window == nullptr) {
        reveal();
        return;
    }
    engine::Tweens::Kill(window->transform());
    ScaleOut(window, reveal);
}

void DailyRewardPanel::SpawnPreview() {
    // Raised before the load starts, so a preview still loading already counts as one.
    countDog += 1;
    const engine::WeakRef<DailyRewardPanel> self(this);
    auto load = engine::RemoteContent::Current().Instantiate(DailyRewardController::ANIMAL,
                                                             BuildingManager::GetGridObjectParent<Animal>());
    load->OnCompleted([self](const engine::ContentRequest<engine::WeakRef<engine::GameObject>>& done) {
        engine::GameObject* made = done.succeeded() ? done.result().Get() : nullptr;
        auto* animal = made != nullptr ? made->GetComponent<Animal>() : nullptr;
        DailyRewardPanel* panel = self.Get();
        // Back already (or the popup gone): no preview to keep.
        if (animal == nullptr || panel == nullptr || panel->countDog == 0) {
            if (animal == nullptr) engine::Log::Error("daily reward: no animal template to preview");
            if (made != nullptr) engine::Object::Destroy(made);
            // After a failed load the count returns to 0, so the next press on info tries again.
            if (panel != nullptr && animal == nullptr) panel->countDog = 0;
            return;
        }
        engine::Vector2Int start{};
        if (const GridBuildSystem* grid = GridBuildSystem::Instance())
            start = grid->WorldToCell({PREVIEW_POINT_X, PREVIEW_POINT_Y, 0});
        animal->MoveToCell(FreeCellNear(*animal, start, PREVIEW_RANGE));
        animal->PlaySound();
        animal->StartWandering();
        if (CameraController* camera = CameraController::Instance())
            camera->MoveTo(made, {1, 1, 0}, CAMERA_SECONDS);
        // Kept so that OnClickBack can remove the animal.
        panel->dogSpawn = made;
    });
}

void DailyRewardPanel::OnClickBack() {
    SetShown(background, true);
    if (engine::GameObject* dog = dogSpawn.Get()) engine::Object::Destroy(dog);
    dogSpawn = {};
    // Zero has two readers: OnClickInfo may make a new preview, and a load still under way finds
    // it and destroys its animal on arrival.
    countDog = 0;
    SetShown(showInfo, false);
    // Show fills the cells from the prefs again, so days unlocked or claimed during the preview
    // appear, and the countdown restarts.
    Show();
}

} // namespace game
