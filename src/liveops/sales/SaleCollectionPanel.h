// The sale collection popup: one tab per timed sale, each with its discount and a live countdown, and the
// body showing the chosen sale's panel. Popup: one lazily made instance per scene, reached through
// Instance().
#pragma once

#include "core/container/IMessageHandle.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "liveops/sales/BaseSalePopup.h"
#include "ui/framework/BasePopup.h"
#include "ui/framework/seams/IGemSaleOffer.h"

#include <functional>
#include <vector>

namespace game {

class SaleCollectionPanel : public BasePopup<SaleCollectionPanel, IGemSaleOffer>, public IMessageHandle {
public:
    // One tab.
    struct SaleIconGroup {
        engine::WeakRef<engine::GameObject> btn;
        engine::WeakRef<engine::Image> bg;
        engine::WeakRef<engine::Image> icon;
        engine::WeakRef<engine::Text> textNamePack;
        engine::WeakRef<engine::Text> textSale;
        engine::WeakRef<engine::Text> textCountDown;
    };

    // Scene data.
    engine::WeakRef<engine::GameObject> popup; // the window that scales
    // The sale panels in tab order (the quest gem sale first) and their tabs, of the same length.
    std::vector<engine::WeakRef<BaseSalePopup>> salePanels;
    std::vector<SaleIconGroup> iconGroup;
    // The animation states a panel plays as it leaves and as it enters, with their lengths.
    engine::AnimatorClipInfo disaapearClip{"SaleDisappear", 0.25};
    engine::AnimatorClipInfo appearClip{"SaleAppear", 0.25};
    engine::Color textNameColor = engine::Color::white();
    engine::Color textCountDownColor = engine::Color::white();
    engine::Color textSaleColor = engine::Color::white();
    engine::Color textNameColorDisable{0.8f, 0.8f, 0.8f, 1};
    engine::Color textCountDownColorDisable{0.8f, 0.8f, 0.8f, 1};
    engine::Color textSaleColorDisable{0.8f, 0.8f, 0.8f, 1};

    int currentPanelIndex = -1;
    std::vector<std::function<void()>> onClose;
    // The position, among the running sales, of the one with the least time left.
    int targetIndex = 0;

    static constexpr const char* IDLE_STATE = "SaleIdle";
    // Set once the starter pack's time-out has been sent.
    static constexpr const char* FIRST_SHOW_KEY = "FirstShow";

    // The first panel carrying a T; none otherwise.
    template <class T> T* GetSale() const {
        for (const auto& entry : salePanels)
            if (auto* sale = dynamic_cast<T*>(entry.Get())) return sale;
        return nullptr;
    }
    // The first panel of type T from a scene that may have no collection popup: none then.
    template <class T> static T* FindSale() {
        if (Template().empty()) return nullptr;
        SaleCollectionPanel* panel = Instance();
        return panel ? panel->GetSale<T>() : nullptr;
    }
    std::vector<BaseSalePopup*> GetActivePanels() const;
    int GetTotalActiveSale() const { return static_cast<int>(GetActivePanels().size()); }
    // The least time left among the running sales (the earlier in list order on ties); sets targetIndex
    // to its position among them. 0 when none runs.
    int GetNearestTimeOut();

    // Opens on `panel` when it runs, else on the last running sale; nothing when already open or when no
    // sale runs.
    void Show(BaseSalePopup* panel = nullptr);
    // Opens on the first panel of type T, whether its sale runs or not, and keeps `close` for the closing.
    template <class T> void Show(std::function<void()> close) {
        ShowOn(IndexOf(GetSale<T>()), std::move(close));
    }
    void ActivatePopupInstantly(int index);
    void ActivatePopup(int index);
    void OnClickClose();

    bool ActivateGemSale() override;
    void ShowGemSale() override;

    void Initialize() override;
    void Handle(const Message& message) override;
    void OnDestroy() override;

private:
    int IndexOf(const BaseSalePopup* panel) const;
    bool Open();
    void ShowOn(int index, std::function<void()> close);
    void RefreshTabs();
    void StartCountdowns();
    void TabAppearance(int index);
    void StartCountdown(int index, int timeLeft);
    static void PlayState(BaseSalePopup* panel, const std::string& state);
    engine::Routine CountDown(int index, int timeLeft);
    void Unsubscribe();

    // One per tab; a tab's countdown that ends on the starter pack hands over to the one it starts.
    std::vector<engine::RoutineHandle> countdowns_;
    bool subscribed_ = false;
};

} // namespace game
