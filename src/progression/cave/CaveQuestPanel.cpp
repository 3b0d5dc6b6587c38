// The cave quest panel: its rows and their pool, the claims' processing, the cave level display with its
// count-up, and the cave level's gift.
#include "progression/cave/CaveQuestPanel.h"

#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/CaveQuestState.h"
#include "data/records/sheets/LevelCaveData.h"
#include "data/save/DataController.h"
#include "data/tables/ConfigWrapperLevel.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/tween/Tweens.h"
#include "progression/cave/CaveQuestElement.h"
#include "progression/rewards/PopupGift.h"
#include "ui/framework/BasePopup.h"

#include <algorithm>
#include <charconv>

namespace game {

namespace {

using Type = ZelMessageType;

// Keeps one row per active cave quest and plays out what follows a claim. Initialize binds rows to
// saved states, and a claim puts its row in completeQuestsQueue. ProcessCompletedQuests then moves
// the row through processing_, starts the experience count-up, returns the row to the pool and
// calls Initialize again for quests that have become active. The level shown is held in
// currentLevel, which trails the saved level until the count-up has filled the old bar. Claim and
// cave level messages arrive only after the first Show, because StartNextFrame makes those
// subscriptions.
MessageManager* Bus() {
    return ManagerContainer::FindManager<MessageManager>();
}

// The clamp keeps both ends usable: 12 points run 1.2 seconds, 50 points would need 5 and are cut
// to 3, and a negative difference gives 0 instead of a negative duration.
double CountSeconds(int points) {
    return std::clamp(CaveQuestPanel::COUNT_SECONDS_PER_POINT * points, 0.0,
                      CaveQuestPanel::COUNT_MAX_SECONDS);
}

} // namespace

// ---- Life ----

// Subscribed from its creation, before its first showing: quests gated by the player's level unlock at
// the level-up, not at the next claim or start of the game.
void CaveQuestPanel::OnRegistration() {
    if (MessageManager* bus = Bus()) {
        bus->AddSubscriber(Type::OnLevelUp, this);
        // Set only when a bus was there to take the subscription, so OnDestroy removes just what
        // was added.
        levelSubscribed_ = true;
    }
}

// The tween is stopped before anything else is taken apart. The two flags are separate because a
// panel that was never shown holds the level-up subscription but not the two made in
// StartNextFrame.
void CaveQuestPanel::OnDestroy() {
    addExpTween.Kill();
    if (MessageManager* bus = Bus()) {
        if (levelSubscribed_) bus->RemoveSubscriber(Type::OnLevelUp, this);
        if (panelSubscribed_) {
            bus->RemoveSubscriber(Type::OnLevelUpCave, this);
            bus->RemoveSubscriber(Type::OnCompleteCaveQuest, this);
        }
    }
    levelSubscribed_ = false;
    panelSubscribed_ = false;
    SceneService<CaveQuestPanel>::OnDestroy();
}

// Closing stops the processing routines; a claimed row they had taken would otherwise stay on the list
// for good.
void CaveQuestPanel::OnDisable() {
    // Interrupted rows go in front of those still waiting, which keeps the order of the claims.
    // Without the clear that follows, the next closing would queue the same rows a second time.
    completeQuestsQueue.insert(completeQuestsQueue.begin(), processing_.begin(), processing_.end());
    processing_.clear();
}

// The panel's own start: one frame after it is first shown.
engine::Routine CaveQuestPanel::StartNextFrame() {
    co_await engine::NextFrame{};
    ShowLevel();
    if (PopupGift* gift = popupGift.Get()) gift->gameObject()->SetActive(false);
    // The flag allows one subscription per message type; a doubled one would start the processing
    // twice for a single claim.
    if (MessageManager* bus = Bus(); bus != nullptr && !panelSubscribed_) {
        bus->AddSubscriber(Type::OnLevelUpCave, this);
        bus->AddSubscriber(Type::OnCompleteCaveQuest, this);
        panelSubscribed_ = true;
    }
}

// ---- Showing ----

void CaveQuestPanel::Show() {
    gameObject()->SetActive(true);
    if (engine::ScrollRect* view = scrollView.Get()) view->SetVerticalNormalizedPosition(1);
    PopupBehaviour::ScaleIn(popup.Get(), false, SHOW_SECONDS);
    // The start routine is launched on the first showing alone; later showings keep the
    // subscriptions and the level text they find.
    if (!started_) {
        started_ = true;
        StartCoroutine(StartNextFrame());
    }
    // Claimed rows whose processing stopped with an earlier closing leave now.
    if (!completeQuestsQueue.empty()) StartCoroutine(ProcessCompletedQuests());
}

void CaveQuestPanel::Hide() {
    // The callback may run after the panel is gone, so it holds a weak reference instead of a bare
    // pointer. Switching the object off there is what leads to OnDisable and the requeuing of
    // unfinished rows.
    engine::WeakRef<CaveQuestPanel> self(this);
    PopupBehaviour::ScaleOut(
        popup.Get(),
        [self] {
            if (CaveQuestPanel* panel = self.Get()) panel->gameObject()->SetActive(false);
        },
        SHOW_SECONDS);
}

// Still true while the closing animation plays, since the object is switched off in the callback
// of ScaleOut.
bool CaveQuestPanel::IsShown() const {
    return gameObject()->activeSelf();
}

// ---- Rows ----

void CaveQuestPanel::Initialize() {
    // A copy: binding drops the states of quests that left the sheet.
    const std::vector<CaveQuestState> states = DataWrapperQuest::GetAllActiveCaveQuests();
    for (const CaveQuestState& state : states) {
        // Quests that already have a row keep it, which makes the method fit to be called again
        // after each claim and level-up.
        if (activeElements.contains(state.id)) continue;
        CaveQuestElement* element = GetNewElement();
        // A failed row ends the whole pass, as the next quest would need the same template and
        // holder.
        if (element == nullptr) return;
        activeElements[state.id] = element;
        engine::WeakRef<CaveQuestPanel> self(this);
        // The state pointer leads into the local copy and is valid only until this method returns.
        // The callback does no more than queue the row; the removal is left to
        // ProcessCompletedQuests.
        element->InitData(&state, [self](CaveQuestElement* claimed) {
            if (CaveQuestPanel* panel = self.Get()) panel->completeQuestsQueue.emplace_back(claimed);
        });
    }
    // The list is read afresh because binding may have dropped states since the copy was made.
    // Each done row is moved above the ones before it: with new quests A, B, C the rows stand C,
    // B, A, and if A and C are done they end as C, A, B.
    for (const CaveQuestState& state : DataWrapperQuest::GetAllActiveCaveQuests()) {
        const auto found = activeElements.find(state.id);
        if (found == activeElements.end()) continue;
        if (CaveQuestElement* element = found->second.Get(); element != nullptr && element->hasDone)
            element->gameObject()->SetAsFirstSibling();
    }
}

CaveQuestElement* CaveQuestPanel::GetNewElement() {
    CaveQuestElement* element = nullptr;
    // A pooled reference may point to a destroyed row and then yields null. Such entries are
    // erased on the way, and the search goes on until a live row turns up or the pool is empty.
    while (element == nullptr && !poolElements.empty()) {
        element = poolElements.front().Get();
        poolElements.erase(poolElements.begin());
    }
    if (element == nullptr) {
        engine::GameObject* holder = elementHolder.Get();
        // A missing holder takes the same error path as a template without the component, so both
        // end in one log line and a null result.
        engine::GameObject* copy =
            holder != nullptr ? engine::Engine::Current().Instantiate(questElementTemplate.name, holder)
                              : nullptr;
        element = copy != nullptr ? copy->GetComponent<CaveQuestElement>() : nullptr;
        if (element == nullptr) {
            engine::Log::Error("CaveQuestPanel: the row template '" + questElementTemplate.name +
                               "' makes no CaveQuestElement");
            // A copy without the component would otherwise remain under the holder as a row that
            // nothing tracks.
            if (copy != nullptr) engine::GameObject::Destroy(copy);
            return nullptr;
        }
    }
    element->gameObject()->SetAsFirstSibling();
    element->gameObject()->SetActive(true);
    return element;
}

void CaveQuestPanel::RecycleElement(CaveQuestElement* element) {
    if (element == nullptr) return;
    element->gameObject()->SetActive(false);
    element->gameObject()->SetAsLastSibling();
    // The same row twice in the pool would later be handed to two quests at once, hence the search
    // before adding.
    const bool pooled = std::any_of(poolElements.begin(), poolElements.end(),
                                    [element](const auto& entry) { return entry.Get() == element; });
    if (!pooled) poolElements.emplace_back(element);
    // The entry is erased only if it still points to this row, so another row bound to the same
    // quest id is left in place. The lookup needs the quest id and therefore stands before
    // ResetQuest. An entry left behind would make Initialize skip that id if it became active
    // again.
    if (const auto found = activeElements.find(element->QuestId());
        found != activeElements.end() && found->second.Get() == element)
        activeElements.erase(found);
    element->ResetQuest();
}

// Asks the rows, not the saved states, so a quest counts only once Initialize has given it a row.
// References to destroyed rows are passed over.
bool CaveQuestPanel::CheckQuestDone() const {
    return std::any_of(activeElements.begin(), activeElements.end(), [](const auto& entry) {
        const CaveQuestElement* element = entry.second.Get();
        return element != nullptr && element->hasDone;
    });
}

// ---- Messages ----

void CaveQuestPanel::Handle(const Message& message) {
    switch (message.type) {
    case Type::OnCompleteCaveQuest:
        // Closing is blocked while a claim plays out; ProcessCompletedQuests enables the button
        // again after the row has left, about 2.2 seconds (0.2 + 2.0) after taking it.
        if (engine::Button* close = btnClose.Get()) close->SetInteractable(false);
        StartCoroutine(ProcessCompletedQuests());
        break;
    case Type::OnLevelUpCave:
        // The gift belongs to the level just reached, read from the saved data; currentLevel may
        // still hold the old one at this point.
        if (const LevelCaveData* row = LevelRow(DataWrapperInfo::LevelCave())) OpenLevelGift(row->rewards);
        break;
    case Type::OnLevelUp:
        // The save is made only when a quest was really unlocked, while the rows are refreshed
        // after each level-up.
        if (!DataWrapperQuest::UnlockNewCaveQuests().empty())
            if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
        Initialize();
        break;
    default:
        break;
    }
}

// Runs until the panel closes; the claimed row is queued after the message that started it, so it is
// found on a later frame.
engine::Routine CaveQuestPanel::ProcessCompletedQuests() {
    while (true) {
        // Each claim message starts another of these loops, and they share one queue. Nothing is
        // awaited between this test and the pop, so a given row is taken by one loop only.
        if (completeQuestsQueue.empty()) {
            co_await engine::NextFrame{};
            continue;
        }
        engine::WeakRef<CaveQuestElement> row = completeQuestsQueue.front();
        completeQuestsQueue.pop_front();
        // Noted before the first wait, because closing the panel can end the routine at either
        // wait and OnDisable finds the row through this list.
        processing_.push_back(row);
        co_await engine::WaitSeconds{CLAIM_DELAY};
        UpdateTextsContinously();
        co_await engine::WaitSeconds{LEAVE_DELAY};
        // If the row was destroyed meanwhile, both sides compare as null and the dead entry is
        // removed; RecycleElement then ignores the null.
        std::erase_if(processing_, [&row](const auto& entry) { return entry.Get() == row.Get(); });
        // Recycling comes before Initialize so that the freed row is already in the pool when a
        // new quest asks for one.
        RecycleElement(row.Get());
        Initialize();
        if (engine::Button* close = btnClose.Get()) close->SetInteractable(true);
    }
}

// ---- The cave level ----

const LevelCaveData* CaveQuestPanel::LevelRow(int level) {
    // Callers must expect null and leave out what depends on the row.
    const LevelCaveData* row = ConfigWrapperLevel::GetLevelCaveData(level);
    if (row == nullptr)
        engine::Log::Error("CaveQuestPanel: no cave level row for level " + std::to_string(level) +
                           "; the experience bar and the level's gift are left out");
    return row;
}

void CaveQuestPanel::ShowLevel() {
    // This is the level that UpdateTextsContinously compares with the saved one to tell a level-up
    // from a plain gain.
    currentLevel = DataWrapperInfo::LevelCave();
    if (engine::Text* level = textLevel.Get())
        level->text = GameUtils::GetTranslateText("Level") + " " + std::to_string(currentLevel);
    if (const LevelCaveData* row = LevelRow(currentLevel)) ShowExp(DataWrapperInfo::ExpCave(), row->expNeed);
}

void CaveQuestPanel::ShowExp(int exp, int need) {
    if (engine::Text* text = textProgress.Get())
        text->text = std::to_string(exp) + "/" + std::to_string(need);
    // A need of 0 or less shows a full bar and avoids the division; 30 of 120 sets 0.25. ShownExp
    // reads the text written above, so the "/" format has to change in both places together.
    if (engine::Slider* bar = progressSlider.Get())
        bar->SetValueWithoutNotify(need > 0 ? static_cast<float>(exp) / static_cast<float>(need) : 1.0f);
}

int CaveQuestPanel::ShownExp() const {
    const engine::Text* text = textProgress.Get();
    if (text == nullptr) return 0;
    const std::string& shown = text->text;
    int value = 0;
    // Parsing stops at the slash, so "35/120" gives 35. Reading the label rather than saved data
    // yields the number on screen, even in the middle of a count.
    const auto [end, failed] = std::from_chars(shown.data(), shown.data() + shown.find('/'), value);
    return failed == std::errc() ? value : 0;
}

void CaveQuestPanel::UpdateTextsContinously() {
    // Starting from the number on screen lets a second claim continue a running count instead of
    // jumping.
    const int origin = ShownExp();
    addExpTween.Kill();
    const int level = DataWrapperInfo::LevelCave();
    const int exp = DataWrapperInfo::ExpCave();
    engine::WeakRef<CaveQuestPanel> self(this);
    if (level == currentLevel) {
        const LevelCaveData* row = LevelRow(level);
        if (row == nullptr) return;
        const int need = row->expNeed;
        // The tween runs over the difference and the callback adds the origin: with 30 shown and
        // 45 saved it goes from 0 to 15 in 1.5 seconds and displays 30 to 45.
        addExpTween = engine::Tweens::Value(0, exp - origin, CountSeconds(exp - origin),
                                            [self, origin, need](int v) {
                                                if (CaveQuestPanel* panel = self.Get())
                                                    panel->ShowExp(origin + v, need);
                                            })
                          .SetDelay(COUNT_DELAY)
                          .SetEase(engine::Ease::Linear)
                          .SetTarget(this);
        return;
    }
    // Across a level-up: the old level fills up first, then the new one counts from 0 without a delay.
    const LevelCaveData* previous = LevelRow(level - 1);
    if (previous == nullptr) return;
    const int max = previous->expNeed;
    addExpTween =
        engine::Tweens::Value(0, max - origin, CountSeconds(max - origin),
                              [self, origin, max](int v) {
                                  if (CaveQuestPanel* panel = self.Get()) panel->ShowExp(origin + v, max);
                              })
            .SetDelay(COUNT_DELAY)
            .SetEase(engine::Ease::Linear)
            .SetTarget(this)
            .OnComplete([self] {
                CaveQuestPanel* panel = self.Get();
                if (panel == nullptr) return;
                // Level and experience are read again here because further claims may have changed
                // them while the first stage ran.
                const int reached = DataWrapperInfo::LevelCave();
                if (engine::Text* text = panel->textLevel.Get())
                    text->text = GameUtils::GetTranslateText("Level") + " " + std::to_string(reached);
                // Moved only now that the old bar is full. A claim processed earlier still finds
                // the levels different and takes the level-up path again from the number shown.
                panel->currentLevel = reached;
                const LevelCaveData* row = LevelRow(reached);
                if (row == nullptr) return;
                const int need = row->expNeed;
                const int now = DataWrapperInfo::ExpCave();
                // Kept in the same field as the first stage, so the Kill calls in
                // UpdateTextsContinously and OnDestroy reach this one too.
                panel->addExpTween = engine::Tweens::Value(0, now, CountSeconds(now),
                                                           [self, need](int v) {
                                                               if (CaveQuestPanel* shown = self.Get())
                                                                   shown->ShowExp(v, need);
                                                           })
                                         .SetEase(engine::Ease::Linear)
                                         .SetTarget(panel);
            });
}

// ---- The cave level's gift ----

void CaveQuestPanel::OpenLevelGift(const std::vector<CountObject>& rewards) {
    PopupGift* gift = popupGift.Get();
    // Without the popup only the gift's display is lost; the count-up is started by the claim's
    // processing and goes on.
    if (gift == nullptr) {
        engine::Log::Error("CaveQuestPanel: no reward popup; the gift of cave level " +
                           std::to_string(DataWrapperInfo::LevelCave()) + " is not shown");
        return;
    }
    gift->Init(rewards, GIFT_BOX, GIFT_SOURCE, GIFT_SUB_SOURCE);
}

} // namespace game
