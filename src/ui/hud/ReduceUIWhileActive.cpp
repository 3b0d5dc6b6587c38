// The bottom bar's fade while a covering panel is up.
#include "ui/hud/ReduceUIWhileActive.h"

#include "ui/hud/UIPlay.h"

namespace game {

void ReduceUIWhileActive::OnEnable() {
    if (UIPlay* hud = UIPlay::Instance()) hud->HideBottomUI();
}

void ReduceUIWhileActive::OnDisable() {
    if (UIPlay* hud = UIPlay::Instance()) hud->ShowBottomUI();
}

} // namespace game
