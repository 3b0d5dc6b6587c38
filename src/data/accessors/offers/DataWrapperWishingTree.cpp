// The wishing-tree accessor.
#include "data/accessors/offers/DataWrapperWishingTree.h"

#include "data/records/saved/GameData.h"

namespace game {

// Exposes two flags of the wishing-tree state; each getter and setter goes straight to the saved
// record through Data(), so no copy here can go stale.
GameData& DataWrapperWishingTree::Data() {
    return RecordOf(Instance(), "DataWrapperWishingTree");
}

void DataWrapperWishingTree::InitWishingTree() {
    // Neither flag is reset, so calling this again loses no progress.
    MarkForSaving(true);
}

bool DataWrapperWishingTree::HasShowTut() {
    return Data().wishingTreeState.hasShowTut;
}
void DataWrapperWishingTree::SetHasShowTut(bool value) {
    Data().wishingTreeState.hasShowTut = value;
}
bool DataWrapperWishingTree::HasWatchAds() {
    return Data().wishingTreeState.hasWatchAds;
}
void DataWrapperWishingTree::SetHasWatchAds(bool value) {
    Data().wishingTreeState.hasWatchAds = value;
}

} // namespace game
