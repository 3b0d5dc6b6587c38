// The island's character dialogs: a dialog is asked for by id, waits behind the opening curtain, the
// level-up popup and the running tutorial, completes at once when there is nothing to show, shows its
// lines one tap at a time with the speakers' portraits, and calls its requester back when it completes.
// One requester can claim the dialogs: while the claim holds, requests for other dialogs are dropped.
// Scene service of the map scene: one live instance, reached through Instance(); it also fills the
// world's dialog slot while it lives.
#pragma once

#include "core/container/IMessageHandle.h"
#include "core/container/SceneService.h"
#include "data/records/sheets/DialogData.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/world2d/Sprite.h"
#include "world/progress/IDialogRequests.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game {

// A speaker as the dialog draws it: portraits by emotion (0 is the neutral one) and the name on its tag.
struct CharacterInfo {
    std::vector<engine::SpritePtr> sprites;
    std::string name;
};

class DialogController : public SceneService<DialogController>,
                         public IMessageHandle,
                         public IDialogRequests {
public:
    // How often a request behind the opening curtain is tried again, how long after a dialog completes
    // its popup hides (real seconds), how long a speaker takes to grow or shrink, and how the listeners
    // are drawn while another speaks.
    static constexpr float CURTAIN_RETRY = 0.25f;
    static constexpr float HIDE_DELAY = 0.1f;
    static constexpr float SPEAKER_TWEEN = 0.5f;
    static constexpr float LISTENER_SCALE = 0.85f;
    static constexpr float LISTENER_TINT = 0.6f;
    // The line that hands the first island dialog over to the first tutorial, and that tutorial.
    static constexpr const char* HAND_OVER_LINE = "d1_01_4";
    static constexpr const char* HAND_OVER_TUTORIAL = "tt1_1";
    // The watchdog checks once a second of game time, from this level on.
    static constexpr int WATCHDOG_LEVEL = 3;

    // Scene data, in order: one portrait, name tag and name label per speaker slot; the speakers by
    // character id; the line's text; the popup.
    std::vector<engine::WeakRef<engine::Image>> imageCharacters;
    std::vector<engine::WeakRef<engine::GameObject>> bgNameCharacters;
    std::vector<engine::WeakRef<engine::Text>> textNameCharacters;
    std::vector<CharacterInfo> characterInfos;
    engine::WeakRef<engine::Text> textDialog;
    engine::WeakRef<engine::GameObject> popup;
    engine::GameObject* Popup() const { return popup.Get(); }

    // The dialog holding the claim; empty when none. Its requester clears it.
    std::string dialogForceShow;
    // The dialog shown or waiting; empty when none.
    const std::string& CurrentDialogId() const { return currentDialogId_; }
    bool waitForTutFinish() const { return waitForTutFinish_; }
    // The lines of the current dialog, the next one to show, and the speakers by slot.
    const std::vector<DialogData>& dialogsData() const { return dialogsData_; }
    int currentDialogIndex() const { return currentDialogIndex_; }
    const std::vector<int>& characters() const { return characters_; }

    // Keeps `onComplete` (replacing a kept one) and shows the dialog, unless another dialog holds the claim:
    // then the request is dropped and `onComplete` never runs.
    void Show(const std::string& dialogId, std::function<void()> onComplete);
    // Shows the dialog; the kept completion action stays.
    void Show(const std::string& dialogId);
    // Claims the dialogs for this one, keeps `onComplete` and shows it.
    void ForceShow(const std::string& dialogId, std::function<void()> onComplete);
    // Whether the dialog's first line has a text.
    static bool HasDialogTranslation(const std::string& dialogId);
    // The next line, or the end of the dialog after the last; bound to a tap on the dialog box.
    void ShowNextDialog();
    // Completes the current dialog at once.
    void OnClickSkip();
    // Switches the popup layer (the HUD's popups) on or off.
    void SetUIActive(bool isActive);

    // The world's questions.
    bool IsDialogShowing() const override { return !currentDialogId_.empty(); }
    void ShowDialog(const std::string& dialogId, std::function<void()> onComplete) override;
    void ShowClaimedDialog(const std::string& dialogId, std::function<void()> onComplete) override;

    void Handle(const Message& message) override;
    void Start() override;
    void OnDestroy() override;

protected:
    void OnRegistration() override;

private:
    void ShowDialog(const DialogData& line);
    void ActivateCharacter(int characterId, int emotion);
    void CompleteDialog();
    // The kept action runs once, then the completion is announced.
    void FinishRequest();
    engine::Routine Watchdog();
    bool SlotInUse(std::size_t slot) const { return slot < characters_.size(); }

    std::string currentDialogId_;
    std::function<void()> onComplete_;
    std::vector<DialogData> dialogsData_;
    std::vector<int> characters_;
    int currentDialogIndex_ = 0;
    bool waitForTutFinish_ = false;
    bool subscribed_ = false;
};

} // namespace game
