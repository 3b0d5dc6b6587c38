// The red dots of the build menu: on the HUD's build button (island 1 only), on each tab and on each new
// card. A level-up marks what it unlocked, a decoration put into storage marks the storage tab, and showing
// a tab clears its marks; the marks are player preferences, so they survive restarts. It also shows the
// dot that invites the player to sign in, and opens the sign-in popup once the quest chosen by remote
// settings is completed. Scene service: one live instance, reached through Instance().
#pragma once

#include "core/container/IMessageHandle.h"
#include "core/container/SceneService.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "platform/panels/ILoginInvite.h"

#include <string>
#include <utility>
#include <vector>

namespace game {

class NotiController : public SceneService<NotiController>, public IMessageHandle, public ILoginInvite {
public:
    // The build menu's tabs, in the numbering every caller of the menu uses.
    enum class TabBuilding { Building = 0, Animal = 1, Energy = 2, BuyDecor = 3, DecorStorage = 4 };
    static constexpr int TAB_COUNT = 5;
    static const char* TabName(int tab);

    // The preference keys, each followed by a tab name or a row id.
    static constexpr const char* TAB_PREF = "buildingUI_noti_active";
    static constexpr const char* BUILDING_PREF = "buildingUI_";
    static constexpr const char* DECOR_PREF = "decor_noti_";
    static constexpr const char* ANIMAL_PREF = "animal_noti_";
    static constexpr const char* ENERGY_ADS = "free_buy_energy";
    static std::string TabPref(int tab);
    static int TabMark(int tab);

    // Scene data.
    engine::WeakRef<engine::GameObject> noti;      // on the HUD's build button
    engine::WeakRef<engine::GameObject> loginNoti; // the sign-in invitation

    // Run-time values.
    int currentLevel = 0;
    std::vector<std::string> buildingNew;
    std::vector<std::pair<std::string, int>> listBuildingData; // id and unlock level, in unlock order
    std::vector<std::pair<std::string, int>> listDecorData;
    std::vector<std::pair<std::string, int>> listAnimalData; // sheet order
    std::string questSuggestLogin;

    // On island 1 the HUD dot shows while any tab has news; never elsewhere.
    void CheckNotiActive();
    void OnClickLogin() override;
    void Handle(const Message& message) override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    void OnRegistration() override;

private:
    void OnLevelUp();
    void OnShowTab(int tab);
    static void SetTabMark(int tab, int value);
    void Subscribe(bool on);

    bool loaded_ = false;
    bool questSubscribed_ = false;
};

} // namespace game
