// The growth fund's icon: the fund on offer, its value figure and its red dot.
#include "liveops/growth/GrowthPackController.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "data/accessors/offers/DataWrapperGrowthPack.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "engine/base/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/canvas/Text.h"
#include "liveops/growth/GrowthPackPanel.h"
#include "liveops/purchases/IAPPackController.h"
#include "platform/FirebaseServiceController.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace game {

namespace {
// Chooses which growth fund the icon offers and keeps its number, value figure and red dot up to
// date. Start loads one step list per config key and trims the lists to the named packs; Setup
// then derives the current fund from the total of claimed steps and fills the icon. Afterwards
// level-ups, data changes, new days and clicks adjust the icon and the dot. Two stored
// preferences, a notify flag and the time of the last click, keep the dot off after a click until
// a new day or a matching level-up raises it.
int64_t UtcDay(int64_t stamp) {
    // Integer division rounds toward zero, so negative stamps are shifted to round down instead:
    // -1 gives day -1, not day 0.
    return stamp >= 0 ? stamp / 86400 : (stamp - 86399) / 86400;
}
// The first fund's icon waits for the level of its third step, less one.
constexpr std::size_t FIRST_FUND_STEP = 2;
} // namespace

// Funds are claimed in order, so the running sum of step counts tells how many are used up. With
// two funds of 5 steps, 7 claimed gives index 1 and 10 gives index 2, one past the last, when
// nothing is left to offer. An empty fund adds nothing to the sum and is skipped as soon as the
// funds before it are done.
int32_t GrowthPackController::OfferedFund(const std::vector<GrowthPackWrapper>& funds, int32_t totalClaimed) {
    int32_t index = 0;
    int64_t sum = 0;
    for (const GrowthPackWrapper& fund : funds) {
        sum += static_cast<int64_t>(fund.data.size());
        if (totalClaimed >= sum) ++index;
    }
    return index;
}

std::string GrowthPackController::Numeral(int32_t index) {
    // Index 0 gives "I" and index 2 gives "III"; a negative index counts as 0.
    return std::string(static_cast<std::size_t>(std::max(index, 0) + 1), 'I');
}

std::optional<int32_t> GrowthPackController::ValueFigure(int32_t totalEnergy, float price) {
    // Written as a negation so that a NaN price is refused along with zero and negative ones.
    if (!(price > 0)) {
        engine::Log::Error("The growth fund has no price: its value figure is not shown");
        return std::nullopt;
    }
    // 1000 energy at a price of 10 gives about 66.67, which rounds up to 67.
    const float value = static_cast<float>(totalEnergy) / 150.0f / price * 100.0f;
    return static_cast<int32_t>(std::ceil(value));
}

int32_t GrowthPackController::TotalEnergy(const std::vector<GrowthPackData>& steps) {
    int64_t total = 0;
    for (const GrowthPackData& step : steps)
        total += step.energy;
    return static_cast<int32_t>(std::clamp<int64_t>(total, 0, INT32_MAX));
}

std::optional<int32_t> GrowthPackController::PackValue(const std::vector<GrowthPackData>& steps,
                                                       const std::string& packName) {
    const auto* packs = ManagerContainer::FindManager<IAPPackController>();
    // Without the pack controller the price is 0, which ValueFigure logs and answers with no
    // figure.
    const float price = packs != nullptr ? packs->GetPackPriceByName(packName) : 0.0f;
    return ValueFigure(TotalEnergy(steps), price);
}

bool GrowthPackController::IsClaimable(const GrowthPackData& step) {
    return step.level <= DataWrapperInfo::Level() && !DataWrapperGrowthPack::HasClaimedPack(step.id);
}

void GrowthPackController::Start() {
    data.clear();
    for (const std::string& key : configFileNames) {
        auto steps = FirebaseServiceController::GetConfigData<GrowthPackData>(key);
        if (!steps)
            engine::Log::Error("The growth fund's steps \"" + key + "\" are missing: the fund is empty");
        // A missing list still takes its place as an empty fund, because data, configFileNames and
        // packNames are matched by index.
        data.emplace_back(steps.value_or(std::vector<GrowthPackData>{}));
    }
    if (packNames.size() < data.size())
        engine::Log::Error(
            "The growth funds name fewer packs than step lists: the last funds are not offered");
    // After this each fund left in data has a pack name, so Setup and OnClickIcon can index
    // packNames with the current fund.
    data.resize(std::min(data.size(), packNames.size()));
    Setup();
}

void GrowthPackController::Setup() {
    currentPackIndex = OfferedFund(data, DataWrapperGrowthPack::TotalPackClaimed());
    // Cleared until the icon is filled, so OnEnable does not subscribe a controller that has no
    // offer or is only half set up.
    setUp_ = false;
    if (!HasOffer()) {
        if (engine::GameObject* go = icon.Get()) go->SetActive(false);
        return;
    }
    const int32_t now = TimeManager::UnixTimeNow();
    // The last click was on another day, or there was none, so the dot may show again.
    if (UtcDay(engine::PlayerPrefs::GetInt(NOTI_TIMESTAMP_KEY, 0)) != UtcDay(now))
        engine::PlayerPrefs::SetInt(SHOULD_NOTI_KEY, 1);
    if (engine::Text* text = textIndex.Get()) {
        // The label's original text is kept from the first run. Otherwise a second Setup would
        // append to its own result: "Fund I" would become "Fund III" for the second fund instead
        // of "Fund II".
        if (!indexBase_) indexBase_ = text->text;
        text->text = *indexBase_ + Numeral(currentPackIndex);
    }
    ShowNoti(false);
    if (OfferHasClaimable()) ShowNoti(engine::PlayerPrefs::GetInt(SHOULD_NOTI_KEY, 0) == 1);
    const std::vector<GrowthPackData>& steps = data[static_cast<std::size_t>(currentPackIndex)].data;
    const std::optional<int32_t> value =
        PackValue(steps, packNames[static_cast<std::size_t>(currentPackIndex)]);
    if (engine::Text* text = textSale.Get()) text->text = value ? std::to_string(*value).append("%") : "";
    // Setup can run again, but the new-day subscription is made once. The callback holds a weak
    // reference and reads the fund current at that time.
    if (!dayListener_) {
        dayListener_ = true;
        engine::WeakRef<GrowthPackController> weak(this);
        TimeManager::SubscribeNewDayEvent(
            [weak] {
                GrowthPackController* live = weak.Get();
                if (live == nullptr || !live->HasOffer() || !live->OfferHasClaimable()) return;
                engine::PlayerPrefs::SetInt(SHOULD_NOTI_KEY, 1);
                live->ShowNoti(true);
            },
            Lifetime());
    }
    // Later funds show at once. The first starts hidden, and CheckFirstFundIcon must follow to
    // show it if the level is high enough.
    if (engine::GameObject* go = icon.Get()) go->SetActive(currentPackIndex > 0);
    CheckFirstFundIcon();
    setUp_ = true;
    bus_.Subscribe();
}

void GrowthPackController::OnEnable() {
    if (setUp_ && HasOffer()) bus_.Subscribe();
}

void GrowthPackController::CheckFirstFundIcon() {
    if (currentPackIndex != 0 || data.empty()) return;
    const std::vector<GrowthPackData>& steps = data.front().data;
    if (steps.size() <= FIRST_FUND_STEP) {
        // The first fund needs three steps: without its third it is never shown.
        engine::Log::Error("The first growth fund has fewer than three steps: its icon stays hidden");
        return;
    }
    // If the third step needs level 10, the icon appears from level 9. This check only shows the
    // icon; hiding is done elsewhere.
    if (DataWrapperInfo::Level() >= steps[FIRST_FUND_STEP].level - 1)
        if (engine::GameObject* go = icon.Get()) go->SetActive(true);
}

bool GrowthPackController::OfferHasClaimable() const {
    if (!HasOffer()) return false;
    for (const GrowthPackData& step : data[static_cast<std::size_t>(currentPackIndex)].data)
        if (IsClaimable(step)) return true;
    return false;
}

void GrowthPackController::ShowNoti(bool shown) {
    if (engine::GameObject* dot = noti.Get()) dot->SetActive(shown);
}

void GrowthPackController::OnDisable() {
    bus_.Unsubscribe();
}

void GrowthPackController::Handle(const Message& message) {
    if (!HasOffer()) return;
    if (message.type == ZelMessageType::OnLevelUp) {
        const int level = DataWrapperInfo::Level();
        for (const GrowthPackData& step : data[static_cast<std::size_t>(currentPackIndex)].data)
            if (step.level == level) {
                // The flag is stored as well as the dot shown, so a later Setup on the same day
                // can bring the dot back.
                engine::PlayerPrefs::SetInt(SHOULD_NOTI_KEY, 1);
                ShowNoti(true);
                break;
            }
        CheckFirstFundIcon();
        return;
    }
    if (message.type == ZelMessageType::OnDataChange) {
        // Adds up the steps through the current fund: with funds of 5 and 5 and index 1, the icon
        // hides at 10 claimed. currentPackIndex is not moved here; the next Setup picks the
        // following fund and finds the flag raised.
        int64_t sum = 0;
        for (int32_t i = 0; i <= currentPackIndex; ++i)
            sum += static_cast<int64_t>(data[static_cast<std::size_t>(i)].data.size());
        if (DataWrapperGrowthPack::TotalPackClaimed() >= sum) {
            if (engine::GameObject* go = icon.Get()) go->SetActive(false);
            engine::PlayerPrefs::SetInt(SHOULD_NOTI_KEY, 1);
        }
    }
}

void GrowthPackController::OnClickIcon() {
    if (!HasOffer()) return;
    const auto k = static_cast<std::size_t>(currentPackIndex);
    if (GrowthPackPanel* panel = GrowthPackPanel::Instance())
        panel->Show(k < configFileNames.size() ? configFileNames[k] : std::string{}, packNames[k],
                    currentPackIndex);
    // Flag and stamp go together: with today's stamp stored, a Setup later the same day does not
    // raise the flag again.
    engine::PlayerPrefs::SetInt(SHOULD_NOTI_KEY, 0);
    engine::PlayerPrefs::SetInt(NOTI_TIMESTAMP_KEY, TimeManager::UnixTimeNow());
    ShowNoti(false);
}

} // namespace game
