// Dialog requests: the claim, the waits behind the curtain, the level-up popup and the tutorial, the lines
// and their speakers, completion, skipping and the watchdog that brings the popup layer back.
#include "progression/DialogController.h"

#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/Message.h"
#include "core/container/MessageManager.h"
#include "core/input/TouchInputHelper.h"
#include "core/scenes/CloudOpenScene.h"
#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperCharacter.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/records/saved/MapState.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperDialog.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "progression/TutorialController.h"
#include "ui/framework/Seam.h"
#include "ui/framework/UIHolder.h"
#include "ui/framework/seams/ILevelupPopup.h"

#include <algorithm>

namespace game {

namespace {
MessageManager* Bus() {
    return ManagerContainer::FindManager<MessageManager>();
}

bool IsUnlocked(int characterId) {
    return DataWrapperCharacter::IsCharacterUnlocked(static_cast<CharacterName>(characterId));
}

int CurrentMapId() {
    const MapState* map = DataWrapperInfo::CurrentMap();
    return map != nullptr ? map->id : 0;
}
} // namespace

void DialogController::OnRegistration() {
    IDialogRequests::Slot().Register(this, this);
    if (MessageManager* bus = Bus()) {
        bus->AddSubscriber(ZelMessageType::OnCompleteTutorial, this);
        subscribed_ = true;
    }
}

void DialogController::Start() {
    StartCoroutine(Watchdog());
}

void DialogController::OnDestroy() {
    if (subscribed_)
        if (MessageManager* bus = Bus()) bus->RemoveSubscriber(ZelMessageType::OnCompleteTutorial, this);
    subscribed_ = false;
    IDialogRequests::Slot().Withdraw(this);
    SceneService<DialogController>::OnDestroy();
}

void DialogController::Show(const std::string& dialogId, std::function<void()> onComplete) {
    if (!dialogForceShow.empty() && dialogForceShow != dialogId) return;
    onComplete_ = std::move(onComplete);
    Show(dialogId);
}

void DialogController::ForceShow(const std::string& dialogId, std::function<void()> onComplete) {
    dialogForceShow = dialogId;
    onComplete_ = std::move(onComplete);
    Show(dialogId);
}

void DialogController::ShowDialog(const std::string& dialogId, std::function<void()> onComplete) {
    Show(dialogId, std::move(onComplete));
}

void DialogController::ShowClaimedDialog(const std::string& dialogId, std::function<void()> onComplete) {
    engine::WeakRef<DialogController> self(this);
    ForceShow(dialogId, [self, onComplete = std::move(onComplete)] {
        if (DialogController* dialogs = self.Get()) dialogs->dialogForceShow.clear();
        if (onComplete) onComplete();
    });
}

bool DialogController::HasDialogTranslation(const std::string& dialogId) {
    const std::vector<DialogData> lines = ConfigWrapperDialog::GetDialogById(dialogId);
    return !lines.empty() && GameUtils::ContainTranslateText(lines.front().dialogTranslationKey);
}

void DialogController::Show(const std::string& dialogId) {
    engine::WeakRef<DialogController> self(this);
    // 1. Behind the curtain: asked again a moment later, on this object, so the retries end with the island.
    const CloudOpenScene* curtain = CloudOpenScene::Instance();
    if (curtain == nullptr || curtain->gameObject()->activeInHierarchy()) {
        ManagerExtension::DelayInvoke(
            this,
            [self, dialogId] {
                if (DialogController* dialogs = self.Get()) dialogs->Show(dialogId);
            },
            CURTAIN_RETRY, true);
        return;
    }
    // 2. The claim.
    if (!dialogForceShow.empty() && dialogForceShow != dialogId) return;
    // 3. Parked in the level-up popup until it closes; a later request takes the place of this one.
    if (ILevelupPopup* levelup = Seam<ILevelupPopup>::ExistingInstance();
        levelup != nullptr && levelup->IsShown()) {
        levelup->SetOnClose([self, dialogId] {
            if (DialogController* dialogs = self.Get()) dialogs->Show(dialogId);
        });
        return;
    }
    // 4-5. Nothing to show: done at once, nothing recorded.
    dialogsData_ = ConfigWrapperDialog::GetDialogById(dialogId);
    const bool hasText =
        !dialogsData_.empty() && GameUtils::ContainTranslateText(dialogsData_.front().dialogTranslationKey);
    if (dialogId.empty() || DataWrapperTutorialDialog::HasDialogPlayed(dialogId) || !hasText) {
        FinishRequest();
        return;
    }
    // 6-7. Current from now on; a running tutorial goes first.
    currentDialogId_ = dialogId;
    if (const TutorialController* tutorials = TutorialController::Instance();
        tutorials != nullptr && !tutorials->ActiveTutorial().empty()) {
        waitForTutFinish_ = true;
        return;
    }
    // 8. The popup over the faded popup layer, every slot empty.
    if (engine::GameObject* shown = popup.Get()) shown->SetActive(true);
    if (UIHolder* layer = UIHolder::Instance()) layer->SetUIActive(false);
    characters_.clear();
    for (const auto& image : imageCharacters)
        if (engine::Image* portrait = image.Get()) portrait->gameObject()->SetActive(false);
    for (const auto& tag : bgNameCharacters)
        if (engine::GameObject* object = tag.Get()) object->SetActive(false);
    // 9-10. One slot per unlocked speaker in the order they first speak; character 0 when none is.
    auto takeSlot = [this](int characterId) {
        const std::size_t slot = characters_.size();
        if (slot < imageCharacters.size())
            if (engine::Image* portrait = imageCharacters[slot].Get())
                portrait->gameObject()->SetActive(true);
        if (slot < bgNameCharacters.size())
            if (engine::GameObject* tag = bgNameCharacters[slot].Get()) tag->SetActive(true);
        if (slot < textNameCharacters.size())
            if (engine::Text* label = textNameCharacters[slot].Get())
                label->text = static_cast<std::size_t>(characterId) < characterInfos.size()
                                  ? characterInfos[static_cast<std::size_t>(characterId)].name
                                  : std::string();
        characters_.push_back(characterId);
    };
    for (const DialogData& line : dialogsData_) {
        // A dialog never has more speakers than the popup has slots.
        if (characters_.size() >= imageCharacters.size()) break;
        if (std::find(characters_.begin(), characters_.end(), line.characterId) == characters_.end() &&
            IsUnlocked(line.characterId))
            takeSlot(line.characterId);
    }
    if (characters_.empty()) takeSlot(0);
    // 11. Slot 0 faces one way, the others are mirrored; each shows its speaker's neutral portrait.
    for (std::size_t slot = 0; slot < characters_.size() && slot < imageCharacters.size(); ++slot) {
        engine::Image* portrait = imageCharacters[slot].Get();
        if (portrait == nullptr) continue;
        portrait->transform().localScale = {slot == 0 ? 1.0f : -1.0f, 1, 1};
        const auto id = static_cast<std::size_t>(characters_[slot]);
        if (id < characterInfos.size() && !characterInfos[id].sprites.empty())
            portrait->sprite = characterInfos[id].sprites[0];
        portrait->SetNativeSize();
    }
    // 12. The first line; the map takes no touches while the dialog shows.
    currentDialogIndex_ = 0;
    ShowNextDialog();
    if (TouchInputHelper* touch = TouchInputHelper::Instance()) touch->SubscribeTouchBlocker(gameObject());
}

void DialogController::ShowNextDialog() {
    // A tap that reaches the box after the dialog ended (during its hiding) has nothing to go on with.
    if (currentDialogId_.empty()) return;
    if (currentDialogIndex_ >= static_cast<int>(dialogsData_.size())) {
        CompleteDialog();
        return;
    }
    const DialogData& line = dialogsData_[static_cast<std::size_t>(currentDialogIndex_)];
    if (line.dialogTranslationKey == HAND_OVER_LINE) {
        // The first tutorial takes over; its content brings the popup back, and the next tap goes on.
        if (engine::GameObject* shown = popup.Get()) shown->SetActive(false);
        if (PlayerPrefController::SkipTutorial()) {
            CompleteDialog();
            return;
        }
        if (TutorialController* tutorials = TutorialController::Instance())
            tutorials->Show(HAND_OVER_TUTORIAL);
    }
    ShowDialog(line);
    ++currentDialogIndex_;
}

void DialogController::ShowDialog(const DialogData& line) {
    ActivateCharacter(line.characterId, line.emotion);
    if (engine::Text* text = textDialog.Get())
        text->text = GameUtils::GetTranslateText(line.dialogTranslationKey);
}

void DialogController::ActivateCharacter(int characterId, int emotion) {
    int speaker = characterId;
    if (!IsUnlocked(speaker) && !characters_.empty()) {
        const bool zeroShown = std::find(characters_.begin(), characters_.end(), 0) != characters_.end();
        speaker = zeroShown ? 0 : characters_.front();
    }
    const bool alone = characters_.size() == 1;
    for (std::size_t slot = 0; slot < characters_.size() && slot < imageCharacters.size(); ++slot) {
        engine::Image* portrait = imageCharacters[slot].Get();
        if (portrait == nullptr) continue;
        engine::GameObject* tag = slot < bgNameCharacters.size() ? bgNameCharacters[slot].Get() : nullptr;
        const float facing = slot == 0 ? 1.0f : -1.0f;
        engine::Tweens::Kill(portrait->transform());
        if (characters_[slot] == speaker || alone) {
            if (characters_[slot] == speaker) {
                portrait->gameObject()->SetAsLastSibling();
                const auto id = static_cast<std::size_t>(speaker);
                if (id < characterInfos.size() && emotion >= 0 &&
                    static_cast<std::size_t>(emotion) < characterInfos[id].sprites.size())
                    portrait->sprite = characterInfos[id].sprites[static_cast<std::size_t>(emotion)];
            }
            engine::Tweens::Scale(portrait->transform(), engine::Vector3{facing, 1, 1}, SPEAKER_TWEEN);
            if (tag != nullptr) tag->SetActive(true);
            portrait->color = engine::Color(1, 1, 1, 1);
        } else {
            engine::Tweens::Scale(portrait->transform(),
                                  engine::Vector3{facing * LISTENER_SCALE, LISTENER_SCALE, LISTENER_SCALE},
                                  SPEAKER_TWEEN);
            if (tag != nullptr) tag->SetActive(false);
            portrait->color = engine::Color(LISTENER_TINT, LISTENER_TINT, LISTENER_TINT, 1);
        }
        portrait->SetNativeSize();
    }
}

void DialogController::OnClickSkip() {
    CompleteDialog();
}

void DialogController::SetUIActive(bool isActive) {
    if (UIHolder* layer = UIHolder::Instance()) layer->SetUIActive(isActive);
}

void DialogController::CompleteDialog() {
    SetUIActive(true);
    engine::WeakRef<DialogController> self(this);
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            DialogController* dialogs = self.Get();
            if (dialogs == nullptr) return;
            // A dialog shown again inside the 0.1 s keeps its popup and its block.
            if (!dialogs->currentDialogId_.empty() && !dialogs->waitForTutFinish_) return;
            if (engine::GameObject* object = dialogs->popup.Get()) object->SetActive(false);
            if (TouchInputHelper* touch = TouchInputHelper::Instance())
                touch->UnsubscribeTouchBlocker(dialogs->gameObject());
        },
        HIDE_DELAY, true);
    // A skip with no dialog open records nothing: an empty id in the played list would only grow the save.
    if (!currentDialogId_.empty()) DataWrapperTutorialDialog::CompleteDialog(currentDialogId_);
    currentDialogId_.clear();
    waitForTutFinish_ = false;
    FinishRequest();
}

void DialogController::FinishRequest() {
    std::function<void()> action = std::move(onComplete_);
    onComplete_ = nullptr;
    if (action) action();
    if (MessageManager* bus = Bus()) bus->SendMessage(Message::Of<ZelMessageType::OnCompleteDialog>());
}

void DialogController::Handle(const Message& message) {
    if (message.type != ZelMessageType::OnCompleteTutorial || !waitForTutFinish_) return;
    engine::WeakRef<DialogController> self(this);
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            DialogController* dialogs = self.Get();
            if (dialogs == nullptr || !dialogs->waitForTutFinish_) return;
            // The mark goes before the dialog is shown again: when another queued tutorial has started
            // meanwhile, the dialog marks itself waiting once more and opens after that one.
            dialogs->waitForTutFinish_ = false;
            dialogs->Show(dialogs->currentDialogId_);
        },
        0, true);
}

engine::Routine DialogController::Watchdog() {
    const int mapId = CurrentMapId();
    for (;;) {
        co_await engine::WaitSeconds{1};
        if (CurrentMapId() != mapId) co_return;
        const engine::GameObject* shown = popup.Get();
        UIHolder* layer = UIHolder::Instance();
        if ((shown == nullptr || !shown->activeSelf()) && layer != nullptr && !layer->IsUIActive() &&
            DataWrapperInfo::Level() >= WATCHDOG_LEVEL) {
            layer->SetUIActive(true);
            if (TouchInputHelper* touch = TouchInputHelper::Instance())
                touch->UnsubscribeTouchBlocker(gameObject());
        }
    }
}

} // namespace game
