// Ad-mediation stand-in: loads and shows answered on later frames through the main-thread dispatcher.
#include "engine/services/AdMediation.h"

#include "engine/math/Color.h"
#include "engine/scene/Engine.h"
#include "engine/scene/MainThreadDispatcher.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/GraphicRaycaster.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/Text.h"

#include <functional>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Runs `work` on a frame after this one, while the engine that posted it still has its stand-in.
void Later(std::function<void(AdMediation&)> work) {
    // The posting engine is captured here, so the work reaches that engine's service even if
    // another engine is current when it runs. If that engine has no such service by then, the work
    // is dropped.
    Engine* engine = &Engine::Current();
    MainThreadDispatcher::Instance().PostAfterFrame(
        MainThreadDispatcher::CurrentFrame(), [engine, work = std::move(work)] {
            if (auto* service = engine->FindService<AdMediation>()) work(*service);
        });
}

// Runs the steps one frame apart, the first on the next frame; `gate` holds a step back until it answers
// true (the placeholder's time on screen), checked once a frame.
struct Steps {
    std::vector<std::function<void(AdMediation&)>> steps;
    std::size_t next = 0;
    std::function<bool(AdMediation&)> gate;
    // Index into `steps` of the one step that `gate` holds back; the others run without asking it.
    std::size_t gatedStep = 0;
};

// Each pass runs at most one step and then posts itself again. The posted closure shares ownership
// of the list, which keeps it alive between frames.
void RunSteps(std::shared_ptr<Steps> steps) {
    Later([steps](AdMediation& service) {
        if (steps->next >= steps->steps.size()) return;
        // A closed gate posts again without moving `next`, so the same step is asked about on a
        // later frame.
        if (steps->gate && steps->next == steps->gatedStep && !steps->gate(service)) {
            RunSteps(steps);
            return;
        }
        steps->steps[steps->next++](service);
        if (steps->next < steps->steps.size()) RunSteps(steps);
    });
}

const char* FormatName(AdUnitKind kind) {
    return kind == AdUnitKind::Interstitial ? "INTER" : "REWARDED";
}

} // namespace

AdMediation& AdMediation::Current() {
    return Engine::Current().Service<AdMediation>();
}

// The placeholder is an object marked to survive scene loads, so the service has to take it down
// itself.
AdMediation::~AdMediation() {
    ClosePlaceholder();
}

void AdMediation::InitializeSdk() {
    Later([](AdMediation& service) {
        // Set before the event, so a handler already sees IsInitialized() answer true.
        service.initialized_ = true;
        service.OnSdkInitializedEvent.Invoke();
    });
}

void AdMediation::SetFill(bool on) {
    interstitial_.fill = on;
    rewarded_.fill = on;
}

AdMediation::UnitState& AdMediation::State(AdUnitKind kind, const std::string& unitId) {
    // A unit asked for the first time is inserted value-initialized, which is Empty, the first
    // enumerator.
    return units_[{kind, unitId}];
}

bool AdMediation::IsReady(AdUnitKind kind, const std::string& unitId) const {
    // Looks the unit up with find, so that asking adds no entry; an unknown unit is simply not
    // ready.
    const auto it = units_.find({kind, unitId});
    return it != units_.end() && it->second == UnitState::Ready;
}

void AdMediation::Load(AdUnitKind kind, const std::string& unitId) {
    ++Script(kind).loadRequests;
    UnitState& state = State(kind, unitId);
    // A unit that is Loading or Ready raises no event for this request, though the request has
    // been counted.
    if (state != UnitState::Empty) return;
    state = UnitState::Loading;
    Later([kind, unitId](AdMediation& service) {
        KindScript& script = service.Script(kind);
        std::string error;
        // Initialization, failures left and fill are read when the answer is given, not when the
        // load was asked for. A load that fails for want of initialization uses up no scripted
        // failure: after FailNextLoads(kind, 2) it still leaves 2.
        if (!service.initialized_) {
            error = NOT_INITIALIZED;
        } else if (script.failuresLeft > 0) {
            --script.failuresLeft;
            error = SCRIPTED_FAILURE;
        } else if (!script.fill) {
            error = NO_FILL;
        }
        AdUnitEvents& events = service.Events(kind);
        if (!error.empty()) {
            // The state goes back to Empty before the event, so a handler may call Load at once;
            // while still Loading, that call would be ignored.
            service.State(kind, unitId) = UnitState::Empty;
            events.OnAdLoadFailedEvent.Invoke(unitId, error);
            return;
        }
        // Ready before the event, so a handler can show the ad straight away.
        service.State(kind, unitId) = UnitState::Ready;
        events.OnAdLoadedEvent.Invoke(unitId);
    });
}

void AdMediation::Show(AdUnitKind kind, const std::string& unitId, const std::string& placement) {
    // Counts every attempt, including those answered with display failed.
    ++Script(kind).shows;
    if (!IsReady(kind, unitId)) {
        Later([kind, unitId](AdMediation& service) {
            service.Events(kind).OnAdDisplayFailedEvent.Invoke(unitId, NOT_READY);
        });
        return;
    }
    // A shown ad is used up: the unit loads again only when asked.
    State(kind, unitId) = UnitState::Empty;
    // The order is passed by value, so changing `showOrder` later does not alter an ad already
    // playing.
    PlayOut(kind, unitId, placement, showOrder);
}

// Builds the whole sequence up front, one event per frame. A rewarded unit with RewardThenClose
// gives displayed, reward, hidden, revenue; CloseThenReward swaps the middle two. CloseOnly, or an
// interstitial that does not fail, gives displayed, hidden, revenue.
void AdMediation::PlayOut(AdUnitKind kind, std::string unitId, std::string placement, ShowOrder order) {
    auto steps = std::make_shared<Steps>();
    // Makes a step that raises one of the events carrying just the unit, picked by pointer to
    // member.
    auto event = [kind, unitId](Event<const std::string&> AdUnitEvents::*which) {
        return [kind, unitId, which](AdMediation& service) { (service.Events(kind).*which).Invoke(unitId); };
    };
    if (order == ShowOrder::DisplayFail) {
        steps->steps.push_back([kind, unitId](AdMediation& service) {
            service.Events(kind).OnAdDisplayFailedEvent.Invoke(unitId, DISPLAY_FAILED);
        });
        RunSteps(steps);
        return;
    }
    steps->steps.push_back([kind, unitId](AdMediation& service) {
        service.OpenPlaceholder();
        service.Events(kind).OnAdDisplayedEvent.Invoke(unitId);
    });
    // The ad stays on screen for its time before anything ends it.
    const double shownUntil = Engine::Current().unscaledTime() + viewSeconds;
    // Step 0 is the display, so step 1 is whatever comes next, the reward or the close. The time
    // counts from the call to Show: with `viewSeconds` 5 at time 100, step 1 waits until 105. With
    // 0 the gate is open at its first check.
    steps->gatedStep = 1;
    steps->gate = [shownUntil](AdMediation&) {
        // The small margin lets a time that falls short only by floating-point rounding count as
        // reached.
        return Engine::Current().unscaledTime() + 1e-9 >= shownUntil;
    };
    auto hidden = [kind, unitId](AdMediation& service) {
        // Taken down before the event, so a handler finds the placeholder already gone.
        service.ClosePlaceholder();
        service.Events(kind).OnAdHiddenEvent.Invoke(unitId);
    };
    // An interstitial gives no reward whatever the order. At most one of the two pushes below
    // happens, on either side of the close.
    const bool rewards = kind == AdUnitKind::Rewarded && order != ShowOrder::CloseOnly;
    if (rewards && order == ShowOrder::RewardThenClose)
        steps->steps.push_back(event(&AdUnitEvents::OnAdReceivedRewardEvent));
    steps->steps.push_back(hidden);
    if (rewards && order == ShowOrder::CloseThenReward)
        steps->steps.push_back(event(&AdUnitEvents::OnAdReceivedRewardEvent));
    steps->steps.push_back([kind, unitId, placement](AdMediation& service) {
        const AdImpression impression{NETWORK_NAME, unitId, FormatName(kind), placement, REVENUE};
        service.Events(kind).OnAdRevenuePaidEvent.Invoke(unitId, impression);
    });
    RunSteps(steps);
}

void AdMediation::OpenPlaceholder() {
    // With no viewing time nothing is built, and a placeholder already up is not doubled.
    if (viewSeconds <= 0 || placeholder_.Get() != nullptr) return;
    auto* root = GameObject::Create("AdPlaceholder");
    GameObject::DontDestroyOnLoad(root);
    RectTransform::Of(root);
    // Above every canvas of the game: an ad covers the whole screen and takes every touch.
    root->AddComponent<Canvas>()->sortingOrder = 32000;
    root->AddComponent<CanvasScaler>();
    root->AddComponent<GraphicRaycaster>();
    auto* back = GameObject::Create("Back", root);
    auto& backRect = RectTransform::Of(back);
    // Anchored to opposite corners with zero offsets, the backdrop stretches with the canvas to
    // any screen size.
    backRect.SetAnchors({0, 0}, {1, 1});
    backRect.SetOffsetMin({0, 0});
    backRect.SetOffsetMax({0, 0});
    back->AddComponent<Image>()->color = Color(0.08f, 0.08f, 0.12f, 0.96f);
    auto* label = GameObject::Create("Text", root);
    auto& labelRect = RectTransform::Of(label);
    labelRect.SetSizeDelta({520, 120});
    auto* text = label->AddComponent<Text>();
    text->text = "Advertisement";
    text->fontSize = 40;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color(1, 1, 1, 1);
    // Held weakly: the reference does not keep the object alive, and reads null once it is gone.
    placeholder_ = root;
}

// Does nothing when no placeholder is up, so closing twice, or after an ad that opened none, is
// harmless.
void AdMediation::ClosePlaceholder() {
    if (GameObject* root = placeholder_.Get()) Object::Destroy(root);
    placeholder_.Reset();
}

std::optional<std::string> AdMediation::Check(const std::string& setting, const std::string& value) {
    // Runs the real parser on a throwaway instance, so Check and Apply accept exactly the same
    // settings.
    AdMediation scratch;
    return scratch.Apply(setting, value);
}

// Answers nullopt when the setting was taken, otherwise the error text, with nothing changed.
// Names and values must match exactly, case included.
std::optional<std::string> AdMediation::Apply(const std::string& setting, const std::string& value) {
    if (setting == "fill") {
        if (value != "on" && value != "off") return "\"fill\" needs on or off";
        SetFill(value == "on");
        return std::nullopt;
    }
    if (setting == "order") {
        static const std::pair<const char*, ShowOrder> orders[] = {
            {"reward-close", ShowOrder::RewardThenClose},
            {"close-reward", ShowOrder::CloseThenReward},
            {"close", ShowOrder::CloseOnly},
            {"fail", ShowOrder::DisplayFail}};
        for (const auto& [name, order] : orders) {
            if (value == name) {
                showOrder = order;
                return std::nullopt;
            }
        }
        return "\"order\" needs reward-close, close-reward, close or fail";
    }
    return "unknown setting \"" + setting + "\" (fill on|off, order reward-close|close-reward|close|fail)";
}

} // namespace engine
