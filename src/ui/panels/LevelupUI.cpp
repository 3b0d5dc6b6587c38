// The level-up popup: opening over the HUD and the quest list, its unlock rows, and the guarded close.
#include "ui/panels/LevelupUI.h"

#include "core/audio/AudioManager.h"
#include "core/bundles/SpriteController.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/Message.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/records/sheets/MapData.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "data/tables/ConfigWrapperItem.h"
#include "data/tables/ConfigWrapperMap.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/tween/Tweens.h"
#include "progression/DialogController.h"
#include "progression/quests/QuestPanel.h"
#include "ui/hud/UIPlay.h"
#include "world/map/MapManager.h"

#include <cmath>

namespace game {

// Opens a popup when the level-up message arrives, fills it with what the new level unlocks, and
// gives the screen back on closing. Handle passes the player's level to Init, which puts aside a
// dialog on screen, hides the HUD and quest list, and fills rows from UnlockList. Update starts
// Close on a mouse release once canClose is set and the frame is nearly full size. The hidden
// dialog travels through onClose, which Close runs after the HUD is back and the popup is
// inactive. Delayed callbacks hold weak references, since the popup or a row may be gone by then.
std::string UnlockItemElement::UnlockName(const std::string& id) {
    if (id.rfind("b_", 0) == 0) {
        // "b_22x3" splits at the x into "b_22" and "3", and reads as the translation of
        // "name_b_22" followed by " lv3".
        const std::size_t x = id.find('x');
        const std::string building = id.substr(0, x);
        // The test for npos is needed: npos + 1 wraps to 0, and substr would return the whole id
        // as the level.
        const std::string level = x == std::string::npos ? std::string() : id.substr(x + 1);
        return GameUtils::GetTranslateText("name_" + building) + " lv" + level;
    }
    return GameUtils::GetTranslateText("name_" + id);
}

void UnlockItemElement::Init(const std::string& id) {
    // Rows are reused, so the scale goes back to zero before the new icon is asked for; the pop
    // starts from here.
    transform().SetLocalScale(0);
    if (engine::Text* text = textName.Get()) text->text = UnlockName(id);
    const auto* sprites = ManagerContainer::FindManager<SpriteController>();
    if (sprites == nullptr) return;
    const engine::WeakRef<UnlockItemElement> self(this);
    // Each building level has its own icon, so the whole id is asked for. A row whose icon never comes
    // stays invisible.
    sprites->GetIconSprite(
        id,
        [self](engine::SpritePtr sprite) {
            UnlockItemElement* row = self.Get();
            if (row == nullptr || sprite == nullptr) return;
            if (engine::Image* image = row->imageItem.Get()) image->sprite = std::move(sprite);
            // Stops a pop left over from an earlier Init of the same row, so that two tweens do
            // not drive one scale.
            engine::Tweens::Kill(row->transform());
            engine::Tweens::Scale(row->transform(), 1, POP_SECONDS).SetEase(engine::Ease::OutBack);
        },
        this);
}

void LevelupUI::Initialize() {
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
        bus->AddSubscriber(ZelMessageType::OnLevelUp, this);
        subscribed_ = true;
    }
    if (MapManager* map = MapManager::Instance()) {
        const engine::WeakRef<LevelupUI> self(this);
        map->SubscribeOnDestroy([self] {
            if (LevelupUI* levelUp = self.Get()) levelUp->Unsubscribe();
        });
    }
}

// Reached from both the map's teardown and OnDestroy; the flag turns the second call into a no-op.
void LevelupUI::Unsubscribe() {
    if (!subscribed_) return;
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->RemoveSubscriber(ZelMessageType::OnLevelUp, this);
    subscribed_ = false;
}

void LevelupUI::OnDestroy() {
    // The bus keeps a plain pointer: a popup that goes before the map's teardown leaves it as well.
    Unsubscribe();
}

void LevelupUI::Handle(const Message& message) {
    if (message.type == ZelMessageType::OnLevelUp) Init(DataWrapperInfo::Level());
}

// The order decides what is cut, because Init shows the first MAX_ROWS entries: with seven unlocks
// including the island, the island is the one left out.
std::vector<std::string> LevelupUI::UnlockList(int level) {
    std::vector<std::string> unlocks = ConfigWrapperBuilding::GetUnlockByLevelUp(level);
    for (std::string& id : ConfigWrapperItem::GetUnlockByLevelUp(level))
        unlocks.push_back(std::move(id));
    const MapData* island = ConfigWrapperMap::GetMapDataById(2);
    if (island != nullptr && island->unlockLevel == level) unlocks.emplace_back(SECOND_ISLAND);
    return unlocks;
}

void LevelupUI::Init(int level) {
    if (IsDestroyed() || gameObject()->IsMarkedForDestroy()) return;
    // A dialog on screen steps aside and comes back when the popup has closed.
    if (DialogController* dialogs = DialogController::Instance())
        if (engine::GameObject* dialog = dialogs->popup.Get(); dialog != nullptr && dialog->activeSelf()) {
            dialog->SetActive(false);
            const engine::WeakRef<engine::GameObject> hidden(dialog);
            // Replaces a callback set earlier. When Init runs again while the popup is open, the
            // dialog is already inactive, so this branch is skipped and the first callback still
            // brings it back.
            onClose = [hidden] {
                if (engine::GameObject* go = hidden.Get()) go->SetActive(true);
            };
        }
    gameObject()->SetActive(true);
    // Reopening during the closing animation has to clear this, or Update would ignore every
    // release.
    closing_ = false;
    if (UIPlay* hud = UIPlay::Instance()) hud->Hide();
    if (QuestPanel* quests = QuestPanel::Instance()) quests->Hide();
    canClose = false;
    // A timer left running would set canClose too early: reopened 1.5 seconds in, the popup would
    // unlock after 0.5 seconds instead of 2.
    unlockTimer_.Stop();
    const engine::WeakRef<LevelupUI> self(this);
    unlockTimer_ = ManagerExtension::DelayInvoke(
        this,
        [self] {
            if (LevelupUI* levelUp = self.Get()) levelUp->canClose = true;
        },
        LOCK_SECONDS, true);
    if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlaySfx(appearClip, false, 0);
    if (engine::GameObject* frame = popup.Get()) {
        frame->transform().localPosition = {};
        engine::Tweens::Kill(frame->transform());
        ScaleIn(frame, true);
    }
    if (engine::Text* text = textLevel.Get()) text->text = std::to_string(level);

    const std::vector<std::string> unlocks = UnlockList(level);
    engine::GameObject* holder = unlockPanel.Get();
    const std::size_t rows = std::min<std::size_t>(unlocks.size(), MAX_ROWS);
    // Children already in the holder are reused by index and the rest instantiated: with 3
    // children and 5 unlocks, rows 0 to 2 are reused and 3 and 4 are new.
    for (std::size_t i = 0; holder != nullptr && i < rows; ++i) {
        engine::GameObject* row =
            i < holder->children().size() ? holder->GetChild(static_cast<int>(i)) : nullptr;
        if (row != nullptr)
            row->SetActive(true);
        else if (!unlockItemElementTemplate.empty())
            row = engine::Engine::Current().Instantiate(unlockItemElementTemplate.name, holder);
        if (row == nullptr) continue;
        if (auto* element = row->GetComponent<UnlockItemElement>()) element->Init(unlocks[i]);
    }
    if (UISkeletonAnimationController* title = titleSkeleton.Get()) {
        title->PlayAnimation("start", false);
        title->AddAnimation("loop", true, 0);
    }
}

void LevelupUI::Update() {
    if (closing_ || !canClose || !engine::Input::GetMouseButtonUp(0)) return;
    engine::GameObject* frame = popup.Get();
    // A release while the frame is still growing is ignored; its x scale must be within
    // OPEN_TOLERANCE of 1.
    if (frame == nullptr || std::fabs(frame->transform().localScale.x - 1) >= OPEN_TOLERANCE) return;
    Close();
}

void LevelupUI::Close() {
    // Set before the animation starts, so a second release cannot begin another close.
    closing_ = true;
    const engine::WeakRef<LevelupUI> self(this);
    ScaleOut(popup.Get(), [self] {
        LevelupUI* levelUp = self.Get();
        if (levelUp == nullptr) return;
        levelUp->closing_ = false;
        if (UIPlay* hud = UIPlay::Instance()) hud->Show();
        if (QuestPanel* quests = QuestPanel::Instance()) quests->Show();
        levelUp->gameObject()->SetActive(false);
        // Rows are switched off rather than destroyed, which leaves them for the next Init to
        // reuse.
        if (engine::GameObject* holder = levelUp->unlockPanel.Get())
            for (const auto& row : holder->children())
                row->SetActive(false);
        // Taken out before it runs, so a callback that sets a new onClose keeps it for the next
        // close. The explicit null is needed because a moved-from std::function holds an
        // unspecified value.
        auto close = std::move(levelUp->onClose);
        levelUp->onClose = nullptr;
        if (close) close();
        if (DataWrapperInfo::Level() == PRE_ORDER_LEVEL && PlayerPrefController::isPreorderUser() == 1)
            if (auto* bus = ManagerContainer::FindManager<MessageManager>())
                bus->SendMessage(Message::Of<ZelMessageType::OnPreOrderPack>());
    });
}

} // namespace game
