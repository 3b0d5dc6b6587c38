// A chest: a mineral that is opened rather than worked. Its tap opens the chest panel; paying there opens
// it in a short show, grants its (fixed or drawn) rewards through the panel's opening view, and takes the
// chest off the map 4 s later, reported like any harvest. No character walks to a chest.
#pragma once

#include "data/records/saved/CountObject.h"
#include "objects/minerals/Mineral.h"

#include <functional>

namespace game {

class MineralChest : public Mineral {
public:
    static constexpr float REMOVE_AFTER_SECONDS = 4.0f; // real time
    static constexpr float START_SOUND_AFTER = 3.0f;    // real time

    void OnClick() override;
    // Pays and opens the chest (either flag); ignored while it is being opened.
    void CompleteHarvestResource(bool isExplode) override;

    // `onFailValidate` when the player holds fewer of the cost's item than its count, else `onActivate`.
    void OnOpenChest(const CountObject& cost, const std::function<void()>& onActivate,
                     const std::function<void()>& onFailValidate);
    void OnActiveOpenChest();
    void OnFailValidateOpenChest();

private:
    void OpenPanel();
    // The panel's open button, and its retry after a bought shortfall: OnOpenChest on the chest's price.
    void TryOpen();
    void RemoveFromMap();
};

} // namespace game
