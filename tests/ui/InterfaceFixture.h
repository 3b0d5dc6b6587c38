// A booted game with an island-like scene for the interface tests: the managers of the accessor tests, a
// popup layer with its two icon layers, a HUD with its icon targets, and test-made templates.
#pragma once

#include "data/AccessorFixture.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/RectTransform.h"
#include "ui/framework/UIHolder.h"
#include "ui/hud/UIPlay.h"

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

class InterfaceFixture : public AccessorFixture {
protected:
    static engine::GameObject* UiNode(const char* name, engine::GameObject* parent,
                                      engine::Vector2 position = {}) {
        auto* go = engine::GameObject::Create(name, parent);
        auto& rt = engine::RectTransform::Of(go);
        rt.SetSizeDelta({64, 64});
        rt.SetAnchoredPosition(position);
        return go;
    }

    // Loads an island scene "Island" holding the popup layer (listing `popups`, preloading `preloads`), both
    // icon layers and the HUD; extra content is built by `more`.
    void LoadIsland(std::vector<game::PopupTemplate> popups, std::vector<game::PopupTemplate> preloads = {},
                    std::function<void()> more = {}) {
        engine.RegisterScene("Island", [popups, preloads, more] {
            auto* hudCanvas = UiNode("UIPlay", nullptr);
            hudCanvas->AddComponent<engine::Canvas>()->sortingOrder = 100;
            auto* hud = hudCanvas->AddComponent<game::UIPlay>();
            hud->canvasGroup = hudCanvas->AddComponent<engine::CanvasGroup>();
            hud->bag = UiNode("Bag", hudCanvas, {100, -300});
            hud->gemIcon = UiNode("GemIcon", hudCanvas, {150, 300});
            hud->energyIcon = UiNode("EnergyIcon", hudCanvas, {0, 300});
            hud->expIcon = UiNode("ExpIcon", hudCanvas, {-150, 300});
            hud->buildIcon = UiNode("BuildIcon", hudCanvas, {200, -300});
            hud->btnMap = UiNode("BtnMap", hudCanvas, {-200, -300});
            hud->panelBot = UiNode("PanelBot", hudCanvas)->AddComponent<engine::CanvasGroup>();
            hud->notiEnergy = UiNode("NotiEnergy", hudCanvas);

            auto* main = UiNode("ItemPropCanvasMain", nullptr);
            main->AddComponent<engine::Canvas>()->sortingOrder = 50;
            auto* overlay = UiNode("ItemPropCanvasOverlay", nullptr);
            overlay->AddComponent<engine::Canvas>()->sortingOrder = 300;

            auto* layer = UiNode("UIHolder", nullptr);
            layer->AddComponent<engine::Canvas>()->sortingOrder = 200;
            auto* holder = layer->AddComponent<game::UIHolder>();
            holder->itemPropCanvasMain = main;
            holder->itemPropCanvasOverlay = overlay;
            holder->canvasGroup = layer->AddComponent<engine::CanvasGroup>();
            holder->popups = popups;
            holder->preloadPopups = preloads;
            if (more) more();
        });
        engine.LoadScene("Island");
        Frames(1);
    }

    game::UIHolder& Holder() { return *game::UIHolder::Instance(); }
    game::UIPlay& Hud() { return *game::UIPlay::Instance(); }

    // Steps whole frames until `seconds` more have passed.
    void Seconds(double seconds) { engine.RunSeconds(seconds); }
};

} // namespace testsupport
