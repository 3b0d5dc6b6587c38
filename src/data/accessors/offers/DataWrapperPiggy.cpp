// The piggy-bank accessor.
#include "data/accessors/offers/DataWrapperPiggy.h"

#include "data/accessors/offers/PackCatalog.h"
#include "data/records/saved/GameData.h"
#include "engine/base/Log.h"

namespace game {

// Reads and writes the piggy-bank state in the saved record. The target is filled in on demand:
// GetPiggyTarget runs InitPiggyBank first, while HasPiggyMax compares the stored numbers as they
// are, so the target has to be set up before the fullness means anything.
GameData& DataWrapperPiggy::Data() {
    return RecordOf(Instance(), "DataWrapperPiggy");
}

void DataWrapperPiggy::InitPiggyBank() {
    const PackCatalog* packs = PackCatalog::Slot().Get();
    const std::vector<int>* amounts = packs != nullptr ? packs->GetPackAmounts(PACK_NAME) : nullptr;
    PiggyBankState& bank = Data().piggyBankState;
    // Only a target of 0 is filled in; one already saved is kept even when the pack's amounts
    // differ from it.
    if (bank.target == 0) {
        // The empty check must precede front(), which is undefined on an empty list.
        if (amounts != nullptr && !amounts->empty()) {
            bank.target = amounts->front();
        } else {
            engine::Log::Error(std::string("The piggy bank has no target: the pack ") + PACK_NAME +
                               (amounts == nullptr ? " does not exist" : " has no amount"));
        }
    }
    MarkForSaving(true);
}

int DataWrapperPiggy::GetPiggyTarget() {
    // A target still at 0 is tried again here, so a catalog that registers late can still supply
    // it.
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
