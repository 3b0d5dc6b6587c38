// The HUD: its counters and their count-ups, the energy countdown, the free-energy offer, and the paths it
// opens.
#include "ui/hud/UIPlay.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/Message.h"
#include "core/container/MessageManager.h"
#include "core/pool/AnimatorSkeletonController.h"
#include "core/text/GameUtils.h"
#include "core/utils/Utils.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/records/sheets/LevelData.h"
#include "data/save/DataController.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperLevel.h"
#include "data/tables/ConfigWrapperQuest.h"
#include "engine/base/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransform.h"
#include "liveops/ads/AdsController.h"
#include "liveops/ads/RemoveAdController.h"
#include "liveops/panels/RemoveAdPanel.h"
#include "liveops/panels/ShopPanel.h"
#include "liveops/sales/SaleCollectionPanel.h"
#include "liveops/sales/SaleEnergy.h"
#include "liveops/sales/SaleGem.h"
#include "liveops/sales/SaleGemQuest.h"
#include "objects/buildings/BuildingObject.h"
#include "platform/FirebaseServiceController.h"
#include "platform/VornController.h"
#include "platform/panels/SettingPanel.h"
#include "progression/islands/MapPopup.h"
#include "progression/tutorial/PassiveTutorialObject.h"
#include "ui/framework/ItemProp.h"
#include "ui/framework/Seam.h"
#include "ui/framework/UIHolder.h"
#include "ui/panels/buildmenu/BuildingUI.h"
#include "ui/panels/inventory/InventoryUI.h"
#include "world/map/MapManager.h"

#include <algorithm>
#include <cstdlib>
#include <regex>

namespace game {

namespace {
// Fades a bar from whatever alpha it has now, so a fade that reverses another halfway starts
// without a jump. A null bar is skipped, because the scene may leave the reference unset.
void FadeBar(engine::CanvasGroup* bar, float to) {
    if (bar == nullptr) return;
    // The running fade must go first, or two tweens would write the same alpha toward opposite
    // ends.
    engine::Tweens::Kill(bar);
    bar->Fade(to, UIPlay::BOTTOM_FADE_SECONDS);
}

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->text = value;
}

// Sets the bar to a share of its maximum, for example 30 of 120 gives 0.25. A maximum of 0, which
// ExpNeed returns for a level without a row, gives an empty bar instead of a division by zero.
void SetBar(engine::Slider* bar, int value, int max) {
    if (bar) bar->SetValueWithoutNotify(max > 0 ? static_cast<float>(value) / static_cast<float>(max) : 0.0f);
}

// The number a counter shows, read back from its text: the part before "/", rich-text tags removed. A text
// that holds no number reads as 0, so the next count-up starts from nothing rather than failing.
int ShownNumber(const engine::Text* text) {
    if (text == nullptr) return 0;
    // Compiled once and kept, since each count-up reads its text through here.
    static const std::regex tags("<[^>]*>");
    const std::string plain = std::regex_replace(static_cast<const std::string&>(text->text), tags, "");
    // "<color=red>85</color>/100" becomes "85/100" after the tags go, then "85" and 85. A text
    // without a slash, such as the gems, is read whole.
    return std::atoi(plain.substr(0, plain.find('/')).c_str());
}

// The experience needed at a level, or 0 when the table has no such row.
int ExpNeed(int level) {
    const LevelData* row = ConfigWrapperLevel::GetLevelData(level);
    return row ? row->expNeed : 0;
}

// Turns a difference into a duration: 12 units take 1.2 s, 50 units would take 5 s and are held to
// 3 s, and a negative difference takes 0 s.
double CountSeconds(int difference) {
    return std::clamp(UIPlay::COUNT_SECONDS_PER_UNIT * difference, 0.0, UIPlay::COUNT_MAX_SECONDS);
}

AdsController* Ads() {
    return AdsController::Instance();
}

// The free-energy placement allows a view now: quota and a cooldown below `cooldownBelow` seconds, and a
// video ready.
bool AdsAvailable(int cooldownBelow) {
    AdsController* ads = Ads();
    // The null check comes first, so a true result also tells the caller that Ads() is not null.
    // Handle relies on that.
    return ads != nullptr && ads->CanShowAds(UIPlay::ADS_PLACEMENT) &&
           ads->GetAdsCooldownSecond(UIPlay::ADS_PLACEMENT) < cooldownBelow && ads->IsRewardVideoAdsReady();
}

void SaveData() {
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

void OpenShop() {
    // A scene without the shop has nowhere to send the player, which the log says instead of failing
    // silently.
    ShopPanel* shop = ShopPanel::Template().empty() ? nullptr : ShopPanel::Instance();
    // Both a scene without a shop template and a template without a live instance end here.
    if (shop == nullptr) {
        engine::Log::Info("gem shortfall: no gem shop in this scene");
        return;
    }
    shop->Show();
}

// Opens the sale S once a run, then the gem shop when it closes.
template <class S> void PushSale() {
    SaleCollectionPanel* sales =
        SaleCollectionPanel::Template().empty() ? nullptr : SaleCollectionPanel::Instance();
    // Without a sale collection the player still reaches the shop, and the sale's flag stays unset
    // because nothing was shown.
    if (sales == nullptr) {
        OpenShop();
        return;
    }
    // The shop is passed as the callback of the sale, not opened beside it, so the two panels do
    // not stack.
    sales->Show<S>([] { OpenShop(); });
    S::hasShowPanel = true;
}

// hasShowPanel belongs to the sale type, not to this HUD, so a HUD created later in the same run
// still goes straight to the shop.
template <class S> void SaleOrShop() {
    if (!S::hasShowPanel)
        PushSale<S>();
    else
        OpenShop();
}
} // namespace

void UIPlay::OnRegistration() {
    // Each seam receives a function, not a pointer to this object. LiveAs asks for Instance() at
    // every call, so users of the seam reach the HUD that is live at that moment.
    Seam<IShortfallPaths>::Fill(&LiveAs<IShortfallPaths>);
    Seam<IHudCounters>::Fill(&LiveAs<IHudCounters>);
    Seam<IHudVisibility>::Fill(&LiveAs<IHudVisibility>);
}

void UIPlay::OnEnable() {
    // Started at each activation, since the routine ends whenever the object goes inactive.
    StartCoroutine(EnergyCountdown());
    // Changes made while the HUD was inactive sent it no message, so the counters are rewritten
    // here without a count-up.
    UpdateText();
    // The flag keeps one subscription per activation. It is set only when a message manager was
    // found, so a later activation tries again.
    if (!subscribed_) {
        if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
            bus->AddSubscriber(ZelMessageType::OnDataChange, this);
            bus->AddSubscriber(ZelMessageType::OnSpawnNewQuest, this);
            subscribed_ = true;
        }
    }
    // A timer cut short by a deactivation leaves the button switched on. It must be hidden before
    // a new offer is considered, because IsAdsOffered reads the button and would hold back offers
    // from Handle.
    if (engine::GameObject* button = btnAds.Get()) button->SetActive(false);
    RefreshMapButton();
    if (DataWrapperItem::Energy() <= ADS_ENERGY_THRESHOLD && AdsAvailable(1)) StartAdsTimer();
    ShowBottomUI();
    CheckNotiEnergyActive();
}

void UIPlay::OnDisable() {
    // OnDestroy calls this method too, so it may run twice in a row; the flag makes the second
    // pass skip the removal.
    if (subscribed_) {
        if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
            bus->RemoveSubscriber(ZelMessageType::OnDataChange, this);
            bus->RemoveSubscriber(ZelMessageType::OnSpawnNewQuest, this);
        }
        subscribed_ = false;
    }
    // The engine stops the routines of an inactive object; the timer is over with them.
    showAdsRoutine = {};
}

// The order matters: subscriptions and tweens end first, then the base class gives up the
// instance, and only then can Instance() tell whether another HUD has taken over.
void UIPlay::OnDestroy() {
    OnDisable();
    StopCounters();
    SceneService<UIPlay>::OnDestroy();
    // A HUD woken since (in a scene loaded beside this one) keeps the seams.
    if (Instance() != nullptr) return;
    Seam<IShortfallPaths>::Clear(&LiveAs<IShortfallPaths>);
    Seam<IHudCounters>::Clear(&LiveAs<IHudCounters>);
    Seam<IHudVisibility>::Clear(&LiveAs<IHudVisibility>);
}

// Finds where a flying icon should land. The result is null when the scene has no such icon or it
// has been destroyed, so callers must check it.
engine::GameObject* UIPlay::CounterIcon(HudCounter counter) const {
    switch (counter) {
    case HudCounter::Bag:
        return bag.Get();
    case HudCounter::Gem:
        return gemIcon.Get();
    case HudCounter::Energy:
        return energyIcon.Get();
    case HudCounter::Exp:
        return expIcon.Get();
    case HudCounter::Build:
        return buildIcon.Get();
    }
    return nullptr;
}

// Prefers the object of the table's current skeleton over the building's own object, and returns
// null when there is no map or no such building on it.
engine::GameObject* UIPlay::DiningTable() const {
    MapManager* map = MapManager::Instance();
    BuildingObject* table = map != nullptr ? map->GetBuildingById(DINING_TABLE) : nullptr;
    if (table == nullptr) return nullptr;
    if (AnimatorSkeletonController* visual = table->CurrentSkeleton()) return visual->gameObject();
    return table->gameObject();
}

void UIPlay::Handle(const Message& message) {
    switch (message.type) {
    case ZelMessageType::OnDataChange:
        // An instant change writes the saved values at once; any other lets the counters run up to
        // them.
        if (message.Payload<ZelMessageType::OnDataChange>().instant) {
            UpdateText();
        } else {
            UpdateTextsContinously();
            UpdateStorageContinously();
        }
        // Energy must be at or below the threshold unless remote settings lift that rule.
        // IsAdsOffered keeps a running offer from being restarted by each data change, which would
        // refill its 30 seconds. AdsAvailable must stay ahead of the Ads() call, as it is what
        // rules out a null controller.
        if ((DataWrapperItem::Energy() <= ADS_ENERGY_THRESHOLD ||
             FirebaseServiceController::ShouldEnergyAdsAlwaysShow()) &&
            !IsAdsOffered() && AdsAvailable(1) && Ads()->GetAdsCooldownSecond(ADS_PLACEMENT) == 0)
            StartAdsTimer();
        break;
    case ZelMessageType::OnSpawnNewQuest: {
        const std::string& id = message.Payload<ZelMessageType::OnSpawnNewQuest>().id;
        if (id == BUILD_HINT_QUEST) CheckSpawnPassiveTut();
        if (id == MAP_QUEST) RefreshMapButton();
        break;
    }
    default:
        break;
    }
}

// Counters.

void UIPlay::StopCounters() {
    // Killing a tween leaves the text at the last number written, and the next CountUp starts from
    // there.
    addEnergyTween.Kill();
    addGemTween.Kill();
    addExpTween.Kill();
    addStorageTween.Kill();
}

void UIPlay::WriteEnergy(int energy) {
    SetText(textEnergy.Get(), std::to_string(energy) + "/" + std::to_string(DataWrapperInfo::MaxEnergy()));
    SetBar(sliderEnergy.Get(), energy, DataWrapperInfo::MaxEnergy());
}

void UIPlay::WriteGem(int gems) {
    SetText(textCurrency.Get(), std::to_string(gems));
}

// The requirement is a parameter because, during a level-up, the bar is still drawn against the
// previous level's requirement.
void UIPlay::WriteExp(int exp, int need) {
    SetText(textExp.Get(), std::to_string(exp) + "/" + std::to_string(need));
    SetBar(sliderExp.Get(), exp, need);
}

// ChangeColorText must come last: it replaces the plain text written here with the red one when
// the storage is nearly full.
void UIPlay::WriteStorage(int count) {
    const int max = DataWrapperInfo::MaxInventory();
    SetText(textQuantity.Get(), std::to_string(count) + "/" + std::to_string(max));
    SetBar(sliderQuantity.Get(), count, max);
    ChangeColorText(count, max);
}

void UIPlay::UpdateText() {
    // A count-up still running or waiting out its delay would later write its older target over
    // the values set below.
    StopCounters();
    const int level = DataWrapperInfo::Level();
    SetText(textLevel.Get(), std::to_string(level));
    WriteExp(DataWrapperInfo::Exp(), ExpNeed(level));
    WriteEnergy(DataWrapperItem::Energy());
    WriteGem(DataWrapperItem::Gem());
    UpdateQuantity();
}

void UIPlay::UpdateQuantity() {
    WriteStorage(DataWrapperItem::InventoryCount());
}

void UIPlay::ChangeColorText(int current, int max) {
    engine::Slider* bar = sliderQuantity.Get();
    // Compared in whole percent of the capacity, as the warning has always been reckoned.
    const bool warn = max > 0 && static_cast<long long>(current) * 100 >=
                                     static_cast<long long>(max) * STORAGE_WARNING_PERCENT;
    // With a capacity of 50, a count of 40 gives 4000 against 4000 and warns, while 39 gives 3900
    // and does not. The products are taken in long long so that large counts cannot overflow an
    // int.
    if (warn) {
        // Only the count is coloured. ShownNumber strips these tags again when the next count-up
        // reads the text.
        SetText(textQuantity.Get(),
                "<color=red>" + std::to_string(current) + "</color>/" + std::to_string(max));
    }
    if (bar) bar->gameObject()->SetActive(warn);
}

// Starts from the number on screen rather than a remembered one, so an interrupted count-up
// carries on where it stopped. From 10 to 25 the tween runs 0 to 15 over 1.5 s after the delay,
// and each step writes 10 plus the step.
void UIPlay::CountUp(engine::Tween& tween, engine::Text* text, int saved, void (UIPlay::*write)(int)) {
    const int shown = ShownNumber(text);
    // A decrease is written at once. Equal numbers are written as well, which refreshes the
    // maximum after the slash and the bar.
    if (shown >= saved) {
        tween.Kill();
        (this->*write)(saved);
        return;
    }
    tween.Kill();
    const int difference = saved - shown;
    // The callback holds a weak reference, so a step that comes after the HUD is gone does
    // nothing.
    const engine::WeakRef<UIPlay> self(this);
    tween = engine::Tweens::Value(0, difference, CountSeconds(difference),
                                  [self, shown, write](int step) {
                                      if (UIPlay* hud = self.Get()) (hud->*write)(shown + step);
                                  })
                .SetTarget(this)
                .SetDelay(COUNT_DELAY)
                .SetEase(engine::Ease::Linear);
}

void UIPlay::UpdateTextsContinously() {
    CountUp(addEnergyTween, textEnergy.Get(), DataWrapperItem::Energy(), &UIPlay::WriteEnergy);
    CountUp(addGemTween, textCurrency.Get(), DataWrapperItem::Gem(), &UIPlay::WriteGem);

    const int level = DataWrapperInfo::Level();
    const int exp = DataWrapperInfo::Exp();
    // The level on screen, not a stored one, tells whether a level-up has still to be played. If
    // another change interrupts the first half, the text still holds the old level and the next
    // call plays the level-up again from the experience shown.
    const int shownLevel = ShownNumber(textLevel.Get());
    const int shownExp = ShownNumber(textExp.Get());
    const engine::WeakRef<UIPlay> self(this);
    addExpTween.Kill();
    // On the same level the experience runs straight from the shown to the saved value.
    // CountSeconds makes the duration 0 if the saved value is lower.
    if (shownLevel == level) {
        const int need = ExpNeed(level);
        addExpTween = engine::Tweens::Value(shownExp, exp, CountSeconds(exp - shownExp),
                                            [self, need](int value) {
                                                if (UIPlay* hud = self.Get()) hud->WriteExp(value, need);
                                            })
                          .SetTarget(this)
                          .SetDelay(COUNT_DELAY)
                          .SetEase(engine::Ease::Linear);
        return;
    }
    // A level-up: the bar fills to the old requirement first; the level number changes only when it is full,
    // then the bar refills from 0 without a second delay.
    const int previousNeed = ExpNeed(level - 1);
    const int need = ExpNeed(level);
    // Example: level 4 shows 80/100 and the save holds level 5 with 15 of 150. The bar runs 80 to
    // 100 in 2 s, the level text becomes 5, then the bar runs 0 to 15 in 1.5 s.
    addExpTween = engine::Tweens::Value(shownExp, previousNeed, CountSeconds(previousNeed - shownExp),
                                        [self, previousNeed](int value) {
                                            if (UIPlay* hud = self.Get()) hud->WriteExp(value, previousNeed);
                                        })
                      .SetTarget(this)
                      .SetDelay(COUNT_DELAY)
                      .SetEase(engine::Ease::Linear)
                      .OnComplete([self, level, exp, need] {
                          UIPlay* hud = self.Get();
                          if (hud == nullptr) return;
                          SetText(hud->textLevel.Get(), std::to_string(level));
                          // The second half takes the same tween member, so StopCounters and the
                          // next update can still stop it.
                          hud->addExpTween = engine::Tweens::Value(0, exp, CountSeconds(exp),
                                                                   [self, need](int value) {
                                                                       if (UIPlay* h = self.Get())
                                                                           h->WriteExp(value, need);
                                                                   })
                                                 .SetTarget(hud)
                                                 .SetEase(engine::Ease::Linear);
                      });
}

// Kept apart from the other counters because its writer also decides the red text and whether the
// bar shows.
void UIPlay::UpdateStorageContinously() {
    CountUp(addStorageTween, textQuantity.Get(), DataWrapperItem::InventoryCount(), &UIPlay::WriteStorage);
}

// Whole HUD and bottom bar.

void UIPlay::Show() {
    if (auto* group = canvasGroup.Get()) group->alpha = 1;
}

void UIPlay::Hide() {
    if (auto* group = canvasGroup.Get()) group->alpha = 0;
}

void UIPlay::ShowBottomUI() {
    FadeBar(panelBot.Get(), 1);
    CheckSpawnPassiveTut();
}

void UIPlay::HideBottomUI() {
    FadeBar(panelBot.Get(), 0);
}

// Called on activation and when the map quest spawns. A quest missing from the table keeps the
// button hidden.
void UIPlay::RefreshMapButton() {
    engine::GameObject* button = btnMap.Get();
    if (button == nullptr) return;
    const QuestData* row = ConfigWrapperQuest::GetQuestData(MAP_QUEST);
    button->SetActive(row != nullptr && DataWrapperQuest::CanQuestUnlock(*row));
}

// May be called repeatedly: from each ShowBottomUI and when the hint's quest spawns. It makes at
// most one live pointer and removes it at the first call after the hint is completed.
void UIPlay::CheckSpawnPassiveTut() {
    // The pointer leaves once its hint is settled; one that is settled already is not made at all.
    if (DataWrapperTutorialDialog::IsPassiveTutorialCompleted(BUILD_HINT_ID)) {
        if (engine::GameObject* pointer = passiveTutObject.Get()) engine::Object::Destroy(pointer);
        return;
    }
    if (passiveTutObject.Get() != nullptr) return;
    // Too early for the hint when no map is current or the quest has no state yet; a later call
    // tries again.
    if (DataWrapperInfo::CurrentMap() == nullptr ||
        DataWrapperQuest::GetQuestState(BUILD_HINT_QUEST) == nullptr)
        return;
    engine::GameObject* anchor = buildIcon.Get();
    if (anchor == nullptr || passiveTutTemplate.empty()) return;
    engine::GameObject* pointer = engine::Engine::Current().Instantiate(passiveTutTemplate.name, anchor);
    if (pointer == nullptr) return;
    pointer->SetName("PassiveTut_" + std::to_string(BUILD_HINT_ID));
    PassiveTutorialObject::AssignId(pointer, BUILD_HINT_ID);
    // The pointer is a child of the build icon, so a zero local position and a scale of 1 put it
    // on the icon whatever the template held.
    pointer->transform().localPosition = {};
    pointer->transform().SetLocalScale(1);
    if (auto* canvas = pointer->GetComponent<engine::Canvas>()) canvas->sortingOrder = 1;
    // This reference is what stops the next call from making a second pointer.
    passiveTutObject = pointer;
}

// Energy: the countdown, the red dot and the free-energy offer.

engine::Routine UIPlay::EnergyCountdown() {
    while (true) {
        // Read afresh each second, so the panel disappears by itself once energy reaches the
        // maximum, and returns when some is spent.
        const bool regenerating = DataWrapperItem::Energy() < DataWrapperInfo::MaxEnergy();
        if (engine::GameObject* panel = panelEnergyCountDown.Get()) panel->SetActive(regenerating);
        if (regenerating)
            SetText(textEnergyCountdown.Get(), Utils::FormatTimeSecond(DataWrapperInfo::EnergyCoolDown()));
        // Waits in real time, so the countdown keeps ticking when game time is slowed or paused.
        co_await engine::WaitSecondsRealtime{1};
    }
}

void UIPlay::CheckNotiEnergyActive() {
    if (engine::GameObject* dot = notiEnergy.Get())
        dot->SetActive(engine::PlayerPrefs::GetString(NOTI_ENERGY_PREF, "") == "true");
    // One listener for the life of this HUD: the clock keeps its listeners, so adding one at every
    // activation would pile them up.
    if (newDayListening_) return;
    // OnDisable leaves this flag set on purpose, since the listener also lasts across
    // deactivations.
    newDayListening_ = true;
    const engine::WeakRef<UIPlay> self(this);
    TimeManager::SubscribeNewDayEvent(
        [self] {
            UIPlay* hud = self.Get();
            if (hud == nullptr) return;
            // The dot and its preference change together, so the dot comes back at the next
            // activation or start until OnClickAddEnergy clears both.
            if (engine::GameObject* dot = hud->notiEnergy.Get()) dot->SetActive(true);
            engine::PlayerPrefs::SetString(NOTI_ENERGY_PREF, "true");
        },
        Lifetime());
}

// The button's own active state is the only record of an offer, so whatever hides the button also
// ends the offer for Handle.
bool UIPlay::IsAdsOffered() const {
    const engine::GameObject* button = btnAds.Get();
    return button != nullptr && button->activeSelf();
}

void UIPlay::StartAdsTimer() {
    // Any earlier timer is stopped first, or two routines would drive the same fill and button.
    StopAdsTimer();
    if (!gameObject()->activeInHierarchy()) return;
    showAdsRoutine = StartCoroutine(ShowAdsTimer());
}

// Stops the routine only; the button stays as it was, and hiding it is left to the caller.
void UIPlay::StopAdsTimer() {
    showAdsRoutine.Stop();
    showAdsRoutine = {};
}

engine::Routine UIPlay::ShowAdsTimer() {
    if (engine::GameObject* button = btnAds.Get()) button->SetActive(true);
    FirebaseServiceController::LogAdsShow(ADS_PLACEMENT);
    double remaining = ADS_SECONDS;
    if (engine::Image* fill = adsCooldown.Get()) fill->SetFillAmount(1);
    while (remaining > 0) {
        // The fill is the share of time left: 15 of 30 seconds gives 0.5.
        if (engine::Image* fill = adsCooldown.Get())
            fill->SetFillAmount(static_cast<float>(remaining / ADS_SECONDS));
        remaining -= engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // Reached only when the time runs out, since a stopped routine does not get this far.
    if (engine::GameObject* button = btnAds.Get()) button->SetActive(false);
    if (AdsController* ads = Ads()) ads->SetCoolDownAds(ADS_PLACEMENT);
}

void UIPlay::OnClickWatchAdsBtn() {
    FirebaseServiceController::LogAdsClick(ADS_PLACEMENT);
    const engine::WeakRef<UIPlay> self(this);
    // The hiding goes through DelayInvoke and is not done in the tap handler itself; the weak
    // reference covers a HUD that is gone by then.
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            if (UIPlay* hud = self.Get())
                if (engine::GameObject* button = hud->btnAds.Get()) button->SetActive(false);
        },
        0, true);
    if (AdsController* ads = Ads())
        ads->ShowVideoReward(
            [self] {
                if (UIPlay* hud = self.Get()) hud->OnEarnEnergyReward();
            },
            nullptr, Lifetime());
}

// The order matters: energy is added and saved before the message goes out, so that Handle finds
// the new amount when it counts up.
void UIPlay::OnEarnEnergyReward() {
    FirebaseServiceController::LogAdsView(ADS_PLACEMENT);
    if (VornController* bridge = VornController::Instance()) bridge->LogAdViewed(ADS_PLACEMENT);
    const int amount = FirebaseServiceController::GetAdsReward(ADS_PLACEMENT).intValue;
    // No cap is applied here: with 95 energy and a reward of 20, the value passed on is 115.
    DataWrapperItem::SetEnergy(DataWrapperItem::Energy() + amount);
    GameUtils::LogCurrencyEarn(DataWrapperItem::ENERGY, "ads_energy", amount, "Ads");
    // The button serves only as the starting point of the flying energy; its position can be read
    // even after the tap has hidden it.
    if (engine::GameObject* button = btnAds.Get()) {
        const engine::Vector3 at = button->transform().position();
        ItemProp::Spawn(DataWrapperItem::ENERGY, amount, engine::Vector2{at.x, at.y}, true);
    }
    SaveData();
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnDataChange>());
    if (AdsController* ads = Ads()) ads->OnWatchAdsCompleted(ADS_PLACEMENT);
    // Stopped before its end, so the expiry steps of ShowAdsTimer do not run for an offer that was
    // taken.
    StopAdsTimer();
    if (engine::GameObject* button = btnAds.Get()) button->SetActive(false);
}

// The paths.

void UIPlay::OnClickAddGem() {
    SaleGemQuest* questSale = SaleCollectionPanel::FindSale<SaleGemQuest>();
    SaleGem* gemSale = SaleCollectionPanel::FindSale<SaleGem>();
    const bool questActive = questSale != nullptr && questSale->IsActive();
    const bool gemActive = gemSale != nullptr && gemSale->IsActive();
    // With both sales running the larger discount goes first, the quest sale winning a tie. At 50
    // against 30 percent, the first tap opens the quest sale, the second the gem sale and the
    // third the shop. At 30 against 50, the gem sale opens once and later taps go to the shop.
    if (questActive && gemActive) {
        // A sale without an active pack counts as 0 percent.
        const int questPercent = questSale->ActivePack() ? questSale->ActivePack()->sale : 0;
        const int gemPercent = gemSale->ActivePack() ? gemSale->ActivePack()->sale : 0;
        if (questPercent >= gemPercent && !SaleGemQuest::hasShowPanel)
            PushSale<SaleGemQuest>();
        else
            SaleOrShop<SaleGem>();
    } else if (questActive) {
        SaleOrShop<SaleGemQuest>();
    } else if (gemActive) {
        SaleOrShop<SaleGem>();
    } else {
        OpenShop();
    }
}

void UIPlay::OnClickAddEnergy() {
    if (auto* dot = notiEnergy.Get()) dot->SetActive(false);
    // Stored as well as hidden, or CheckNotiEnergyActive would bring the dot back at the next
    // activation.
    engine::PlayerPrefs::SetString(NOTI_ENERGY_PREF, "false");
    // Used in two ways: as the callback handed to the sale, and directly when no sale is to be
    // shown. It captures nothing, so it does not depend on this HUD being alive.
    auto openEnergyTab = [] {
        if (auto* menu = BuildingUI::Instance()) menu->Show(BuildingUI::TAB_ENERGY);
    };
    SaleEnergy* sale = SaleCollectionPanel::FindSale<SaleEnergy>();
    if (sale != nullptr && sale->IsActive() && !SaleEnergy::hasShowPanel) {
        if (SaleCollectionPanel* sales = SaleCollectionPanel::Instance())
            sales->Show<SaleEnergy>(openEnergyTab);
        SaleEnergy::hasShowPanel = true;
        return;
    }
    openEnergyTab();
}

void UIPlay::OnClickBuildingIcon() {
    if (auto* menu = BuildingUI::Instance()) menu->Show(BuildingUI::TAB_BUILDING);
}

void UIPlay::OnClickStorageIcon() {
    if (auto* storage = InventoryUI::Instance()) storage->Show();
}

void UIPlay::OnClickMapIcon() {
    if (auto* islands = MapPopup::Instance()) islands->Show();
    // A preference rather than a member holds this, so the properties are not sent again after a
    // restart.
    if (PlayerPrefController::isLogUserProperties() != 0) return;
    if (VornController* bridge = VornController::Instance()) bridge->SetUserProperties();
    PlayerPrefController::SetisLogUserProperties(1);
}

void UIPlay::OnClickSetting() {
    if (RemoveAdController::IsAdFullActive()) {
        // The remove-ads offer takes the place of the interstitial on this tap; the two are not
        // shown together.
        if (RemoveAdController::IsPopupFirst()) {
            if (RemoveAdPanel* offer = RemoveAdPanel::Instance()) {
                UIHolder* holder = UIHolder::Instance();
                // The holder's interface is made invisible through its alpha while the offer is
                // up, and the callback below restores it.
                if (holder && holder->canvasGroup.Get()) holder->canvasGroup.Get()->alpha = 0;
                offer->ShowPanel(
                    [] {
                        // The holder is looked up again rather than captured, as it may have been
                        // replaced or destroyed while the offer was open.
                        if (UIHolder* h = UIHolder::Instance())
                            if (auto* group = h->canvasGroup.Get()) group->alpha = 1;
                    },
                    true);
            }
            RemoveAdController::ShowBtn();
        } else if (AdsController* ads = Ads()) {
            ads->ShowInterstitial([] { FirebaseServiceController::LogAdsFullShow("setting"); }, nullptr);
        }
    }
    // Runs on every path and does not wait for the offer or the interstitial to close, so the
    // player reaches the settings even when neither could be shown.
    if (SettingPanel* settings = SettingPanel::Instance()) settings->Show();
}

void UIPlay::OnClickSaleIcon() {
    if (SaleCollectionPanel* sales = SaleCollectionPanel::Instance()) sales->Show(nullptr);
}

} // namespace game
