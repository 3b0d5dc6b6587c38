// The pass panel: build, opening and closing, tabs, dots, the claim hint, the countdown, the progress
// routine, the ladder's scroll, the tooltip, travel and the premium purchase.
#include "progression/sidequests/SideQuestPanel.h"

#include "core/audio/AudioManager.h"
#include "core/bundles/SpriteController.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "core/pool/UISkeletonAnimationController.h"
#include "core/scenes/SceneController.h"
#include "core/text/GameUtils.h"
#include "core/utils/Utils.h"
#include "data/accessors/offers/DataWrapperIAP.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/SideQuestState.h"
#include "data/save/DataController.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperQuest.h"
#include "engine/base/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/Engine.h"
#include "engine/services/RemoteContent.h"
#include "engine/tween/Tweens.h"
#include "liveops/purchases/CustomPack.h"
#include "progression/islands/MapPopup.h"
#include "progression/sidequests/SideQuestController.h"
#include "progression/sidequests/SideQuestElement.h"
#include "progression/sidequests/SideQuestPass.h"
#include "progression/sidequests/SideQuestRewardButton.h"
#include "ui/framework/ItemProp.h"
#include "ui/framework/Notify.h"
#include "world/map/MapManager.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace game {

namespace {
// The bus is looked up on each call and may be null, so callers test the result before they use
// it.
MessageManager* Bus() {
    return ManagerContainer::FindManager<MessageManager>();
}

// Does nothing when no data controller is registered. The panel calls it after a claim and after
// each step that turns waiting points into progress.
void Save() {
    if (auto* controller = ManagerContainer::FindManager<DataController>()) controller->SaveData(true);
}

// A missing clip or audio manager gives silence, so Show and OnClickClose can call this without a
// test of their own.
void Play(const engine::AudioClipPtr& clip) {
    if (auto* audio = ManagerContainer::FindManager<AudioManager>(); audio != nullptr && clip)
        audio->PlaySfx(clip, false, 0);
}

void SetShown(const engine::WeakRef<engine::GameObject>& node, bool shown) {
    if (engine::GameObject* go = node.Get()) go->SetActive(shown);
}

// The string is taken by value and moved into the label, so a caller's temporary is not copied
// again.
void SetText(const engine::WeakRef<engine::Text>& label, std::string value) {
    if (engine::Text* text = label.Get()) text->text = std::move(value);
}

// The sprite comes back through a callback, which holds the picture weakly: if the picture has
// been destroyed by then, the result is dropped. A null sprite leaves the picture as it was, and
// an empty id asks for nothing.
void LoadIcon(engine::Image* picture, const std::string& id, const engine::Object* owner) {
    auto* sprites = ManagerContainer::FindManager<SpriteController>();
    if (picture == nullptr || sprites == nullptr || id.empty()) return;
    const engine::WeakRef<engine::Image> target(picture);
    sprites->GetIconSprite(
        id,
        [target](engine::SpritePtr sprite) {
            if (engine::Image* shown = target.Get(); shown != nullptr && sprite != nullptr)
                shown->sprite = std::move(sprite);
        },
        owner);
}
} // namespace

SideQuestState* SideQuestPanel::State() const {
    return DataWrapperQuest::GetSideQuestByMap(mapId);
}

// False until Initialize has filled data; the test on the left also keeps the empty optional from
// being read.
bool SideQuestPanel::HasUnlockPremium() const {
    return data && DataWrapperIAP::HasBoughtPack(data->premiumPackName);
}

// Milestones are indexed from zero. An index outside the ladder, or a panel not yet built, gives
// 0, which is why callers test point > 0 before they divide by it.
int SideQuestPanel::MilestonePoint(int milestone) const {
    if (!data || milestone < 0 || milestone >= static_cast<int>(data->milestones.size())) return 0;
    return data->milestones[static_cast<std::size_t>(milestone)].point;
}

// With at least one day left the seconds are dropped, otherwise the days are. Days 1, hours 2,
// minutes 3 print as "1d 02h 03m"; days 0, hours 2, minutes 3, seconds 4 print as "2h 03m 04s".
// The leading number is not padded.
std::string SideQuestPanel::CountdownText(int64_t remaining) {
    const auto seconds = static_cast<float>(remaining);
    const int days = Utils::GetDays(seconds);
    const int hours = Utils::GetHoursInDay(seconds);
    const int minutes = Utils::GetMinutes(seconds);
    char text[64];
    if (days != 0)
        std::snprintf(text, sizeof text, "%dd %02dh %02dm", days, hours, minutes);
    else
        std::snprintf(text, sizeof text, "%dh %02dm %02ds", hours, minutes, Utils::GetSeconds(seconds));
    return text;
}

// ---- Build ----

void SideQuestPanel::Initialize(int id) {
    // The first successful build wins: a later call changes nothing, even with another id.
    if (IsBuilt()) return;
    const SideQuestMapData* sheet = ConfigWrapperQuest::GetSideQuestData(id);
    SideQuestState* state = DataWrapperQuest::GetSideQuestByMap(id);
    // Leaving here keeps data empty, so IsBuilt stays false, Show refuses to open, and a later
    // Initialize may try again.
    if (sheet == nullptr || state == nullptr) {
        engine::Log::Error("SideQuestPanel: island " + std::to_string(id) + " has no pass to show");
        return;
    }
    mapId = id;
    // The panel keeps its own copy of the sheet. From this line IsBuilt is true, and the lines
    // below rely on data being set, as does HasUnlockPremium when the milestone buttons get their
    // lock.
    data = *sheet;
    if (CustomPack* pack = btnBuyPack.Get()) pack->SetupPack(data->premiumPackName);
    LoadIcon(iconPack.Get(), "sq_" + std::to_string(mapId) + "_pack", this);

    engine::Engine& engine = engine::Engine::Current();
    // The row and button callbacks hold the panel weakly, so a tap that arrives after the panel is
    // gone does nothing.
    const engine::WeakRef<SideQuestPanel> self(this);
    for (const QuestData& task : data->quests) {
        engine::GameObject* holder = elementHolder.Get();
        engine::GameObject* made =
            holder != nullptr ? engine.Instantiate(elementTemplate.name, holder) : nullptr;
        auto* row = made != nullptr ? made->GetComponent<SideQuestElement>() : nullptr;
        // A template that makes no row costs that one task its row and the build goes on. The
        // elements list can therefore be shorter than data->quests, and a position in one must not
        // be used as an index into the other; OnCompleteQuest matches by task id instead.
        if (row == nullptr) {
            engine::Log::Error("SideQuestPanel: the row template '" + elementTemplate.name +
                               "' makes no row");
            if (made != nullptr) engine::GameObject::Destroy(made);
            continue;
        }
        row->InitData(
            task,
            [self](SideQuestElement* claimed) {
                if (SideQuestPanel* panel = self.Get()) panel->OnCompleteQuest(claimed);
            },
            [self](const std::string& requirement) {
                if (SideQuestPanel* panel = self.Get()) panel->FindSource(requirement);
            });
        elements.emplace_back(row);
    }
    // The pass has a single point icon, so the bar and the rows all load the same id.
    const std::string& point = SideQuestPass::PointIcon(*data);
    LoadIcon(iconProgressReward.Get(), point, this);
    for (const auto& entry : elements)
        if (SideQuestElement* row = entry.Get()) LoadIcon(row->iconReward.Get(), point, this);

    const int count = static_cast<int>(data->milestones.size());
    for (int i = 0; i < count; ++i) {
        engine::GameObject* holder = btnRewardHolder.Get();
        engine::GameObject* made =
            holder != nullptr ? engine.Instantiate(btnRewardTemplate.name, holder) : nullptr;
        auto* button = made != nullptr ? made->GetComponent<SideQuestRewardButton>() : nullptr;
        // As with the rows, a failed button is skipped. The others still receive their true
        // milestone index i through InitData, whatever their position in rewardElements.
        if (button == nullptr) {
            engine::Log::Error("SideQuestPanel: the milestone template '" + btnRewardTemplate.name +
                               "' makes no milestone button");
            if (made != nullptr) engine::GameObject::Destroy(made);
            continue;
        }
        button->InitData(*state, data->milestones[static_cast<std::size_t>(i)], i,
                         [self](SideQuestRewardButton* asked, bool isPremium) {
                             if (SideQuestPanel* panel = self.Get()) panel->OnShowInfo(asked, isPremium);
                         });
        button->Init(count);
        // The lock is set here from what is owned at build time; the purchase message in Handle
        // lifts it later.
        button->SetLock(!HasUnlockPremium());
        rewardElements.emplace_back(button);
    }
    BuildTutorialPopup();
}

// The popup arrives through a completion callback, and popupTutorial stays empty until then, so
// OnClickTutorial has to cope with its absence. The callback finds the panel through a weak
// reference because the panel may be destroyed while the request runs.
void SideQuestPanel::BuildTutorialPopup() {
    auto request = engine::RemoteContent::Current().Instantiate(TUTORIAL_ADDRESS, gameObject());
    const engine::WeakRef<SideQuestPanel> self(this);
    request->OnCompleted([self](const engine::ContentRequest<engine::WeakRef<engine::GameObject>>& r) {
        engine::GameObject* made = r.succeeded() ? r.result().Get() : nullptr;
        SideQuestPanel* panel = self.Get();
        if (made == nullptr || panel == nullptr) {
            if (made == nullptr)
                engine::Log::Error(std::string("SideQuestPanel: the tutorial popup '")
                                       .append(TUTORIAL_ADDRESS)
                                       .append("' was not made"));
            return;
        }
        panel->popupTutorial = made;
        if (engine::GameObject* child = made->FindChild("Icon"))
            LoadIcon(child->GetComponent<engine::Image>(), "sq_" + std::to_string(panel->mapId) + "_progress",
                     panel);
        made->transform().localPosition = {};
        // A click on the popup itself closes it and brings bg back, undoing what OnClickTutorial
        // did. The listener is bound to the panel's lifetime and also checks the weak reference.
        if (auto* button = made->GetComponent<engine::Button>()) {
            button->onClick.AddListener(
                [self] {
                    SideQuestPanel* owner = self.Get();
                    if (owner == nullptr) return;
                    SetShown(owner->bg, true);
                    SetShown(owner->popupTutorial, false);
                },
                panel->Lifetime());
        }
        // The popup waits inactive until OnClickTutorial shows it.
        made->SetActive(false);
    });
}

// ---- Opening and closing ----

void SideQuestPanel::Show(const std::string& mapID) {
    if (!mapID.empty() && mapID != std::to_string(mapId)) return;
    // Opening needs both a finished build and a saved pass. Without either the call returns before
    // any sound or change on screen.
    if (!IsBuilt() || State() == nullptr) return;
    // Ownership is read once, so the buy button and the activated mark are opposites: exactly one
    // of them is switched on.
    const bool premium = HasUnlockPremium();
    if (CustomPack* pack = btnBuyPack.Get()) pack->gameObject()->SetActive(!premium);
    SetShown(panelActivated, premium);
    // Travel is offered just when the player is on another island than the one this pass belongs
    // to.
    if (engine::Button* go = btnGo.Get())
        go->gameObject()->SetActive(PlayerPrefController::CurrentMap() != mapId);
    Play(appearClip);
    if (SideQuestController* controller = SideQuestController::Instance()) controller->panelActive = this;
    gameObject()->SetActive(true);
    // Opening starts on the first tab. The ladder's scroll does not run here, because OnClickTab
    // starts it for tab 1 alone.
    OnClickTab(0);
    // Rows are set up again at each opening, since they outlive a close and the task progress may
    // have moved on meanwhile.
    for (const auto& entry : elements)
        if (SideQuestElement* row = entry.Get()) row->Init();
    RefreshButtons();
    RefreshTexts();
    CheckNotiTaskActive();
    CheckNotiRewardActive();
    CheckShowPassiveTut();

    if (engine::GameObject* window = popup.Get()) {
        // A closing animation may still be running on this window if the panel is reopened within
        // its half second. It has to be killed first, or it would go on shrinking the window and
        // then switch the panel off.
        engine::Tweens::Kill(engine::TweenTarget(window->transform()));
        window->transform().SetLocalScale(0);
        engine::Tweens::Scale(window->transform(), 1.0f, SCALE_SECONDS).SetEase(engine::Ease::OutBack);
    }
    // A task waiting for its claim comes into view while the window opens.
    if (SideQuestState* state = State(); state != nullptr && SideQuestPass::HasTaskToClaim(*state, *data))
        if (engine::ScrollRect* view = scrollTasks.Get()) {
            // The tween writes through a weak reference, so a view destroyed during the animation
            // is skipped.
            const engine::WeakRef<engine::ScrollRect> target(view);
            engine::Tweens::Value(view->verticalNormalizedPosition(), 1.0f, SCALE_SECONDS, [target](float v) {
                if (engine::ScrollRect* scroll = target.Get()) scroll->SetVerticalNormalizedPosition(v);
            }).SetTarget(engine::TweenTarget(view));
        }
    StartCoroutine(CountDown());
    StartCoroutine(Progress());
}

void SideQuestPanel::RefreshButtons() {
    const int count = data ? static_cast<int>(data->milestones.size()) : 0;
    for (const auto& entry : rewardElements)
        if (SideQuestRewardButton* button = entry.Get()) button->Init(count);
}

// Fills the texts and the bar from the saved state without animation. With progress 30 and a
// milestone at 120 points the text reads "30/120" and the bar stands at 0.25. The milestone label
// counts from one, so index 2 is shown as 3. A milestone of 0 points leaves the bar empty instead
// of dividing by zero.
void SideQuestPanel::RefreshTexts() {
    const SideQuestState* state = State();
    if (state == nullptr || !data) return;
    const std::string island = GameUtils::GetTranslateText("name_island_" + std::to_string(mapId));
    SetText(textName, island);
    const int shown = SideQuestPass::ShownMilestone(*state, *data);
    const int point = MilestonePoint(shown);
    SetText(textProgress, std::to_string(state->progress) + "/" + std::to_string(point));
    SetText(textMilestone, std::to_string(shown + 1));
    SetText(textPackDes, GameUtils::GetTranslateText("text_pack_des", {island}));
    if (engine::Slider* slider = sliderProgress.Get())
        slider->SetValue(point > 0 ? static_cast<float>(state->progress) / static_cast<float>(point) : 0.0f);
}

void SideQuestPanel::OnClickClose() {
    // FindSource also ends in this method, so it must tolerate a panel that is not on screen: no
    // sound is played and no tween is started.
    if (!gameObject()->activeInHierarchy()) return;
    Play(disappearClip);
    engine::GameObject* window = popup.Get();
    // With no window to animate there is no tween whose end could switch the panel off, so it is
    // done directly.
    if (window == nullptr) {
        gameObject()->SetActive(false);
        return;
    }
    // Ends an opening animation that may still be growing the window, so that two tweens do not
    // set its scale at once.
    engine::Tweens::Kill(engine::TweenTarget(window->transform()));
    const engine::WeakRef<engine::GameObject> self(gameObject());
    // The panel stays active while the window shrinks and goes inactive at the end of the tween,
    // so messages still reach it during that half second.
    engine::Tweens::Scale(window->transform(), 0.0f, SCALE_SECONDS)
        .SetEase(engine::Ease::InBack)
        .OnComplete([self] {
            if (engine::GameObject* go = self.Get()) go->SetActive(false);
        });
}

void SideQuestPanel::OnEnable() {
    // The flag keeps subscriptions and removals paired. If no bus is found it stays false, and the
    // next enable tries again.
    if (subscribed_) return;
    MessageManager* bus = Bus();
    if (bus == nullptr) return;
    for (const ZelMessageType type : {ZelMessageType::OnBuyIAP, ZelMessageType::OnProgressSideQuest,
                                      ZelMessageType::OnRewardProgressSideQuest})
        bus->AddSubscriber(type, this);
    subscribed_ = true;
}

void SideQuestPanel::OnDisable() {
    if (!subscribed_) return;
    // Cleared before the bus is looked up, so the panel counts as unsubscribed even when the bus
    // has already gone. The message types below must match the list in OnEnable, or a subscription
    // would be left behind.
    subscribed_ = false;
    MessageManager* bus = Bus();
    if (bus == nullptr) return;
    for (const ZelMessageType type : {ZelMessageType::OnBuyIAP, ZelMessageType::OnProgressSideQuest,
                                      ZelMessageType::OnRewardProgressSideQuest})
        bus->RemoveSubscriber(type, this);
}

// ---- Tabs, dots and the claim hint ----

void SideQuestPanel::OnClickTab(int tabId) {
    // The tabs are hidden first and the chosen one is shown afterwards, so an id outside the list
    // leaves none showing. Tab 1 holds the reward ladder and therefore also starts its scroll.
    for (const auto& tab : tabs)
        SetShown(tab, false);
    if (tabId >= 0 && tabId < static_cast<int>(tabs.size()))
        SetShown(tabs[static_cast<std::size_t>(tabId)], true);
    if (tabId == 1) StartScrollToNewest();
}

// The dot is worked out afresh from the saved state, and a missing pass or an unbuilt panel hides
// it. It runs on opening, after a claim and on each task progress message.
void SideQuestPanel::CheckNotiTaskActive() {
    SideQuestState* state = State();
    SetShown(notiTask, state != nullptr && data && SideQuestPass::HasTaskToClaim(*state, *data));
}

// Premium ownership goes into the test, so the same saved state can give a different answer once
// the pack is bought.
void SideQuestPanel::CheckNotiRewardActive() {
    const SideQuestState* state = State();
    SetShown(notiReward,
             state != nullptr && data && SideQuestPass::HasRewardToClaim(*state, *data, HasUnlockPremium()));
}

// Points the hint at the first row in the task list if that task is met. A stored value of 1
// switches the hint off from then on; Handle reads the same preference to hide a hint already on
// screen.
void SideQuestPanel::CheckShowPassiveTut() {
    if (engine::PlayerPrefs::GetInt(SideQuestElement::PASSIVE_TUT_PREF, 0) == 1) return;
    engine::GameObject* holder = elementHolder.Get();
    engine::GameObject* first = holder != nullptr ? holder->GetChild(0) : nullptr;
    auto* row = first != nullptr ? first->GetComponent<SideQuestElement>() : nullptr;
    if (row == nullptr || !row->IsMet()) return;
    // The hint is made once and kept in passiveTutObject; later openings reuse it and hang it on
    // the first row again.
    engine::GameObject* hint = passiveTutObject.Get();
    if (hint == nullptr) {
        hint = engine::Engine::Current().Instantiate(passiveTutTemplate.name, gameObject());
        if (hint == nullptr) return;
        passiveTutObject = hint;
    }
    hint->SetParent(first);
    hint->transform().localPosition = {};
    hint->SetActive(true);
}

void SideQuestPanel::Handle(const Message& message) {
    switch (message.type) {
    case ZelMessageType::OnProgressSideQuest:
        CheckNotiTaskActive();
        return;
    case ZelMessageType::OnRewardProgressSideQuest:
        // Progress sends this message itself on reaching a milestone, so the dot follows the bar
        // through the bus.
        CheckNotiRewardActive();
        if (engine::PlayerPrefs::GetInt(SideQuestElement::PASSIVE_TUT_PREF, 0) == 1)
            SetShown(passiveTutObject, false);
        return;
    case ZelMessageType::OnBuyIAP: {
        // Purchases of other packs arrive under the same message type and are told apart by the
        // pack name.
        if (!data || message.Payload<ZelMessageType::OnBuyIAP>().id != data->premiumPackName) return;
        // The button that was tapped finishes its own frame first.
        const engine::WeakRef<CustomPack> buy = btnBuyPack;
        ManagerExtension::DelayInvoke(
            this,
            [buy] {
                if (CustomPack* pack = buy.Get()) pack->gameObject()->SetActive(false);
            },
            0);
        SetShown(panelActivated, true);
        for (const auto& entry : rewardElements)
            if (SideQuestRewardButton* button = entry.Get()) button->SetLock(false);
        // Switched on directly, without asking HasRewardToClaim; the next CheckNotiRewardActive
        // works the dot out from the saved state again.
        SetShown(notiReward, true);
        return;
    }
    default:
        return;
    }
}

// ---- Countdown and progress ----

engine::Routine SideQuestPanel::CountDown() {
    while (true) {
        // The state is fetched anew on each round, so the routine ends by itself if the pass
        // disappears while the panel is open.
        const SideQuestState* state = State();
        if (state == nullptr || !data) co_return;
        // The rest is computed from the clock each time, not counted down, so a late wake-up does
        // not add up to a drift. At zero or below the loop ends, which keeps CountdownText to
        // positive values.
        const int64_t remaining = SideQuestPass::EndTime(*state, *data) - TimeManager::UnixTimeNow();
        if (remaining <= 0) break;
        SetText(textCountDown, CountdownText(remaining));
        co_await engine::WaitSecondsRealtime{1};
    }
    SetText(textCountDown, "0d00h");
}

// Runs beside the claims: it idles frame by frame while currentPoint is zero, and otherwise lets
// MilestoneStep convert waiting points, one step per round, and animates that step before taking
// the next. It ends when the pass is missing or its ladder is full.
engine::Routine SideQuestPanel::Progress() {
    const engine::WeakRef<engine::Slider> slider = sliderProgress;
    // Starts from wherever the bar stands now and names the bar as the tween's target, which lets
    // the kill below find it. It holds the slider by a weak copy, because the completion callback
    // further down keeps a copy of this lambda that can outlive the routine.
    auto animate = [slider](float to, double seconds) {
        engine::Slider* bar = slider.Get();
        if (bar == nullptr) return engine::Tween{};
        return engine::Tweens::Value(bar->value(), to, seconds,
                                     [slider](float v) {
                                         if (engine::Slider* s = slider.Get()) s->SetValue(v);
                                     })
            .SetTarget(engine::TweenTarget(bar));
    };
    while (true) {
        SideQuestState* state = State();
        if (state == nullptr || !data) co_return;
        // A full ladder converts nothing: later points stay in currentPoint for good.
        if (SideQuestPass::IsLadderFull(*state, *data)) co_return;
        if (state->currentPoint <= 0) {
            co_await engine::NextFrame{};
            continue;
        }
        // A fill or reset left from before would go on writing the bar against the new animation.
        if (engine::Slider* bar = slider.Get()) engine::Tweens::Kill(engine::TweenTarget(bar));
        // The milestone and its points are read before the step, because the step can move the
        // pass on to the next milestone, while the text and bar below still have to show the one
        // just being filled.
        const int shown = SideQuestPass::ShownMilestone(*state, *data);
        const int point = MilestonePoint(shown);
        const SideQuestPass::Step step = SideQuestPass::MilestoneStep(*state, *data);
        if (step == SideQuestPass::Step::Progressed) {
            // Here progress is already the value after the step: 40 of 100 points fills the bar to
            // 0.4 and the text reads "40/100". The wait below lasts as long as the fill, so the
            // next step starts from a settled bar.
            animate(point > 0 ? static_cast<float>(state->progress) / static_cast<float>(point) : 0.0f,
                    FILL_SECONDS);
            SetText(textProgress, std::to_string(state->progress) + "/" + std::to_string(point));
            co_await engine::WaitSecondsRealtime{FILL_SECONDS};
            Save();
            continue;
        }
        // Asked again after the step. The loop has already left for a ladder that was full before,
        // so true here means this step reached the last milestone.
        const bool full = SideQuestPass::IsLadderFull(*state, *data);
        SetText(textProgress, std::to_string(point) + "/" + std::to_string(point));
        if (MessageManager* bus = Bus())
            bus->SendMessage(Message::Of<ZelMessageType::OnRewardProgressSideQuest>());
        RefreshButtons();
        const engine::WeakRef<SideQuestPanel> self(this);
        // Two animations in a row: the bar fills to the end in 1 second, then drops to zero in 0.5
        // while the texts switch to the next milestone. On a full ladder the second part is
        // skipped and the bar stays full. The callback looks up panel and state again, since
        // either may be gone when the fill ends.
        animate(1.0f, FILL_SECONDS).OnComplete([self, animate, full] {
            SideQuestPanel* panel = self.Get();
            const SideQuestState* now = panel != nullptr ? panel->State() : nullptr;
            if (now == nullptr || full) return;
            animate(0.0f, RESET_SECONDS);
            const int next = SideQuestPass::ShownMilestone(*now, *panel->data);
            SetText(panel->textProgress, "0/" + std::to_string(panel->MilestonePoint(next)));
            SetText(panel->textMilestone, std::to_string(next + 1));
        });
        // The last milestone has no reset to wait for, so it is saved at once and the routine
        // ends.
        if (full) {
            Save();
            co_return;
        }
        // The 1.5 seconds cover the fill of 1.0 and the reset of 0.5, so points left over start
        // filling the next milestone from an empty bar. Lengthening either animation means
        // lengthening this pause too, or the next round would kill the reset midway.
        co_await engine::WaitSecondsRealtime{PASS_PAUSE_SECONDS};
        Save();
    }
}

// ---- The ladder's scroll and the tooltip ----

void SideQuestPanel::StartScrollToNewest() {
    // An inactive panel gets no scroll. A scroll already under way is stopped first, so that quick
    // taps on the tab do not leave two routines moving the same view.
    if (!gameObject()->activeInHierarchy()) return;
    scrolling_.Stop();
    scrolling_ = StartCoroutine(ScrollToNewest());
}

engine::Routine SideQuestPanel::ScrollToNewest() {
    co_await engine::WaitSecondsRealtime{SCROLL_DELAY};
    const SideQuestState* state = State();
    if (state == nullptr || !data) co_return;
    const int count = static_cast<int>(data->milestones.size());
    const bool premium = HasUnlockPremium();
    int target = 0;
    // Finds the lowest milestone up to currentMilestone that still has something to claim. Premium
    // claims are recorded in the same place, shifted by PREMIUM_INDEX, and count just when premium
    // is owned. Milestone 0 need not be tested, because 0 is also the target when nothing is
    // found.
    for (int a = 1; a <= state->currentMilestone && a < count; ++a) {
        if (!SideQuestPass::IsClaimed(*state, a) ||
            (premium && !SideQuestPass::IsClaimed(*state, a + SideQuestPass::PREMIUM_INDEX))) {
            target = a;
            break;
        }
    }
    // Turns the index into a scroll position from 0 to 1: target 5 of 11 milestones gives 5 / 10 =
    // 0.5. A ladder of one milestone would divide by zero, so it stays at 0.
    const float t =
        count > 1 ? std::clamp(static_cast<float>(target) / static_cast<float>(count - 1), 0.0f, 1.0f) : 0.0f;
    while (true) {
        engine::ScrollRect* view = itemsReward.Get();
        if (view == nullptr) co_return;
        const float at = view->horizontalNormalizedPosition();
        if (std::abs(at - t) <= SCROLL_CLOSE_ENOUGH) {
            view->SetHorizontalNormalizedPosition(t);
            co_return;
        }
        // The position moves by the unscaled frame time, the full width in one second, so going
        // from 0 to 0.5 takes about half a second. The min and max keep a long frame from
        // overshooting, and within 0.02 of the target the view snaps to it.
        const auto step = static_cast<float>(engine::Engine::Current().unscaledDeltaTime());
        view->SetHorizontalNormalizedPosition(at < t ? std::min(t, at + step) : std::max(t, at - step));
        co_await engine::NextFrame{};
    }
}

// There is one tooltip for the whole ladder. It is moved under the tapped button and grown from
// zero, so the kill has to come first in case it is still growing at another button.
void SideQuestPanel::OnShowInfo(SideQuestRewardButton* button, bool isPremium) {
    engine::GameObject* info = popupInfo.Get();
    if (info == nullptr || button == nullptr) return;
    engine::Tweens::Kill(engine::TweenTarget(info->transform()));
    info->transform().SetLocalScale(0);
    info->SetParent(button->gameObject());
    info->transform().localPosition = {};
    info->SetActive(true);
    const SideQuestRewardData& reward = isPremium ? button->Data.rewardPremium : button->Data.rewardNormal;
    std::string text;
    // The order matters: a premium reward without the pack shows the unlock text even if it has a
    // description. Next comes the reward's own description, and failing that the points needed, so
    // a milestone at 50 points passes "50" to the text.
    if (isPremium && !HasUnlockPremium())
        text = GameUtils::GetTranslateText("unlock_premium");
    else if (!reward.id.empty() && reward.hasDescription)
        text = GameUtils::GetTranslateText("des_" + reward.id);
    else
        text = GameUtils::GetTranslateText("unlock_at_point", {std::to_string(button->Data.point)});
    SetText(textInfo, text);
    engine::Tweens::Scale(info->transform(), 1.0f, INFO_SECONDS).SetEase(engine::Ease::OutBack);
}

// ---- Claims, find and travel ----

void SideQuestPanel::OnCompleteQuest(SideQuestElement* row) {
    SideQuestState* state = State();
    if (row == nullptr || state == nullptr || !data) return;
    // ClaimTask takes a position in data->quests, which is found by task id because skipped rows
    // can shift the positions in elements.
    const auto found = std::find_if(data->quests.begin(), data->quests.end(),
                                    [row](const QuestData& task) { return task.id == row->Data.id; });
    if (found == data->quests.end()) return;
    // A refused claim leaves the texts, the dot and the save untouched.
    if (!SideQuestPass::ClaimTask(*state, *data, static_cast<std::size_t>(found - data->quests.begin())))
        return;
    const int shown = SideQuestPass::ShownMilestone(*state, *data);
    SetText(textProgress, std::to_string(state->progress) + "/" + std::to_string(MilestonePoint(shown)));
    // The flying points are just for show: the claim has already been made above. A row without
    // its icon loses the flight, but the dot and the save below still follow.
    if (engine::Image* from = row->iconReward.Get()) {
        const engine::Vector3 start = ItemProp::OverlayPointOf(from->gameObject());
        engine::GameObject* to =
            iconProgressReward.Get() != nullptr ? iconProgressReward.Get()->gameObject() : nullptr;
        ItemProp::Spawn(SideQuestPass::PointIcon(*data), SideQuestPass::Points(*found),
                        engine::Vector2{start.x, start.y}, to, true, POINT_FLIGHT_SECONDS);
    }
    CheckNotiTaskActive();
    Save();
}

// On the pass's own island the map is asked to find the source. From elsewhere the island popup
// opens pointing at the right island and a notice tells the player to go there. The panel closes
// in both cases.
void SideQuestPanel::FindSource(const std::string& id) {
    if (PlayerPrefController::CurrentMap() == mapId) {
        if (MapManager* map = MapManager::Instance()) map->FindSource(id);
    } else {
        if (MapPopup* islands = MapPopup::Instance()) {
            islands->Show();
            islands->PointToIsland(mapId);
        }
        Notify::Post(GameUtils::GetTranslateText("Go") + " " +
                     GameUtils::GetTranslateText("name_island_" + std::to_string(mapId)) + " " +
                     GameUtils::GetTranslateText("to complete"));
    }
    OnClickClose();
}

void SideQuestPanel::OnClickGo() {
    engine::PlayerPrefs::SetFloat(ENTER_ISLAND_PREF + std::to_string(mapId),
                                  static_cast<float>(TimeManager::UnixTimeNow()));
    auto* controller = ManagerContainer::FindManager<DataController>();
    // The save check runs while the old island is still the current one; the current map changes
    // further down, and the new island's data is loaded after that.
    if (controller != nullptr) controller->CheckSaveData(true);
    // Stops a second tap from starting the travel again while the scene loads.
    if (engine::Button* go = btnGo.Get()) go->SetInteractable(false);
    PlayerPrefController::SetCurrentMap(mapId);
    if (controller != nullptr) DataWrapperInfo::SetCurrentMap(controller->LoadMapData(mapId, false));
    if (SceneController* scenes = SceneController::Instance())
        scenes->LoadScene("MAP_" + std::to_string(mapId), true, true);
    else
        engine::Log::Error("SideQuestPanel: no scene controller; island " + std::to_string(mapId) +
                           " is not loaded");
}

void SideQuestPanel::OnClickTutorial() {
    engine::GameObject* tutorial = popupTutorial.Get();
    // Until the popup has arrived the tap does nothing. Hiding bg before this test would leave the
    // player with neither the panel's content nor a popup to click away.
    if (tutorial == nullptr) return;
    tutorial->SetActive(true);
    SetShown(bg, false);
    if (auto* skeleton = tutorial->GetComponentInChildren<UISkeletonAnimationController>(true))
        skeleton->PlayAnimationDuplicate(TUTORIAL_ANIMATION, true);
}

} // namespace game
