// The piggy-bank accessor.
#include "data/accessors/offers/DataWrapperPiggy.h"

#include "core/container/ManagerContainer.h"
#include "data/records/saved/GameData.h"
#include "engine/base/Log.h"
#include "liveops/purchases/IAPPackController.h"

namespace game {

GameData& DataWrapperPiggy::Data() {
    return RecordOf(Instance(), "DataWrapperPiggy");
}

void DataWrapperPiggy::InitPiggyBank() {
    const IAPPackController* packs = ManagerContainer::FindManager<IAPPackController>();
    const Pack* pack = packs != nullptr ? packs->GetPackByName(PACK_NAME) : nullptr;
    PiggyBankState& bank = Data().piggyBankState;
    if (bank.target == 0) {
        if (pack != nullptr && !pack->amounts.empty()) {
            bank.target = pack->amounts.front();
        } else {
            engine::Log::Error(std::string("The piggy bank has no target: the pack ") + PACK_NAME +
                               (pack == nullptr ? " does not exist" : " has no amount"));
        }
    }
    MarkForSaving(true);
}

int DataWrapperPiggy::GetPiggyTarget() {
    InitPiggyBank();
    return Data().piggyBankState.target;
}

int DataWrapperPiggy::PiggyProgress() {
    return Data().piggyBankState.progress;
}
void DataWrapperPiggy::SetPiggyProgress(int value) {
    Data().piggyBankState.progress = value;
}
bool DataWrapperPiggy::HasShowTut() {
    return Data().piggyBankState.hasShowTut;
}
void DataWrapperPiggy::SetHasShowTut(bool value) {
    Data().piggyBankState.hasShowTut = value;
}
int DataWrapperPiggy::GetPiggyFullTimeStamp() {
    return Data().piggyBankState.fullTimeStamp;
}
void DataWrapperPiggy::SetPiggyFullTimeStamp(int time) {
    Data().piggyBankState.fullTimeStamp = time;
}
int DataWrapperPiggy::GetPiggyHideTimeStamp() {
    return Data().piggyBankState.hideTimeStamp;
}
void DataWrapperPiggy::SetPiggyHideTimeStamp(int time) {
    Data().piggyBankState.hideTimeStamp = time;
}

bool DataWrapperPiggy::HasPiggyMax() {
    const PiggyBankState& bank = Data().piggyBankState;
    return bank.progress >= bank.target;
}

} // namespace game
