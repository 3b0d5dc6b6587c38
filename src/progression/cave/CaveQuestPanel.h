// The cave quest panel: one pooled row per active cave quest (done ones on top), the cave level and its
// experience bar with the count-up after each claim, and the cave level's gift. Scene service of the map
// scene: one live instance, made by the cave quest table from its template and reached through Instance().
#pragma once

#include "core/container/IMessageHandle.h"
#include "core/container/SceneService.h"
#include "core/pool/ObjectPool.h"
#include "data/records/saved/CountObject.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Tween.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Slider.h"
#include "objects/buildings/ICaveQuestPanel.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace game {

class CaveQuestElement;
class PopupGift;
struct CaveQuestState;
struct LevelCaveData;

class CaveQuestPanel : public SceneService<CaveQuestPanel>, public IMessageHandle, public ICaveQuestPanel {
public:
    static constexpr double SHOW_SECONDS = 0.5;
    // A claimed row's stay: before the count-up, and after it until the row goes back to the pool.
    static constexpr double CLAIM_DELAY = 0.2;
    static constexpr double LEAVE_DELAY = 2.0;
    // The count-up: its delay, its pace per experience point and its longest run.
    static constexpr double COUNT_DELAY = 1.0;
    static constexpr double COUNT_SECONDS_PER_POINT = 0.1;
    static constexpr double COUNT_MAX_SECONDS = 3.0;
    // The gift of a cave level: its box and the sources of its earn log.
    static constexpr int GIFT_BOX = 3;
    static constexpr const char* GIFT_SOURCE = "cave_quest";
    static constexpr const char* GIFT_SUB_SOURCE = "Ingame";

    // Scene data, in order.
    engine::WeakRef<engine::GameObject> popup; // the window
    engine::WeakRef<engine::ScrollRect> scrollView;
    engine::WeakRef<engine::Slider> progressSlider; // the cave experience
    ObjectTemplate questElementTemplate;
    std::vector<engine::WeakRef<CaveQuestElement>> poolElements;
    engine::WeakRef<engine::GameObject> elementHolder; // the first child is the top row
    engine::WeakRef<engine::GameObject> iconExp;       // where the experience icons land
    std::deque<engine::WeakRef<CaveQuestElement>> completeQuestsQueue;
    std::map<std::string, engine::WeakRef<CaveQuestElement>> activeElements;
    engine::WeakRef<engine::Text> textLevel;
    engine::WeakRef<engine::Text> textProgress;
    engine::WeakRef<PopupGift> popupGift;
    engine::WeakRef<engine::Button> btnClose;
    engine::Tween addExpTween;
    int currentLevel = 0;

    // ICaveQuestPanel.
    void Initialize() override;
    void Show() override;
    void Hide() override;
    bool IsShown() const override;
    bool CheckQuestDone() const override;

    void Handle(const Message& message) override;
    void RecycleElement(CaveQuestElement* element);
    // The cave experience bar counts from what it shows to the saved cave experience, through a level-up.
    void UpdateTextsContinously();

    void OnDisable() override;
    void OnDestroy() override;

protected:
    void OnRegistration() override;

private:
    CaveQuestElement* GetNewElement();
    engine::Routine StartNextFrame();
    engine::Routine ProcessCompletedQuests();
    void ShowLevel();
    void ShowExp(int exp, int need);
    // The number shown before the "/" of the experience text.
    int ShownExp() const;
    void OpenLevelGift(const std::vector<CountObject>& rewards);
    static const LevelCaveData* LevelRow(int level);

    // Rows taken from the queue whose processing has not finished; they go back to the queue when the
    // closing panel stops the processing, and leave at the next opening.
    std::vector<engine::WeakRef<CaveQuestElement>> processing_;
    bool started_ = false;
    bool levelSubscribed_ = false;
    bool panelSubscribed_ = false;
};

} // namespace game
