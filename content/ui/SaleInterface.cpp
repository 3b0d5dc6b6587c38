// The timed sales as scene data: drawn frames, plain boxes and labels.
#include "content/ui/SaleInterface.h"

#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceParts.h"
#include "core/text/GameUtils.h"
#include "engine/scene/Engine.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "liveops/sales/SaleCollectionPanel.h"
#include "liveops/sales/SaleEnergy.h"
#include "liveops/sales/SaleGem.h"
#include "liveops/sales/SaleGemQuest.h"

#include <string>

namespace game {

namespace {
using namespace sceneparts;
using namespace interfaceparts;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Builds the sale popup: one frame with three sale bodies stacked in the same place and a row of
// three tabs above them. A tap on tab i calls ActivatePopup(i), so salePanels and iconGroup must
// keep the same order. Bodies and tabs all start hidden, and their sale and countdown texts start
// empty.
const Color kDim(0, 0, 0, 0.45f);

// A popup's root: full screen, a dimmed backdrop, and the frame that scales in and out.
GameObject* PopupRoot(const char* name, GameObject* parent) {
    auto* root = FullScreen(name, parent);
    Panel("Dim", root, kDim);
    return root;
}

// Returns the outer box, the parent for the popup's contents. The face does not take touches, so
// they land on that box.
GameObject* Frame(GameObject* root, Vector2 size, const std::string& title) {
    auto* edge = Box("Popup", root, {0, 0}, size, kFrameEdge, "UI/popup_frame.png");
    auto* face = BoxImage("Face", edge, {0, 0}, {size.x - 12, size.y - 12}, kFrame);
    face->raycastTarget = false;
    // With the picture loaded, the plain face would cover it, so it is made fully transparent;
    // without a picture it stays as the visible background.
    if (edge->GetComponent<engine::Image>()->sprite) face->color = Color(1, 1, 1, 0); // the frame draws it
    Caption("Title", edge, {0, size.y / 2 - 44}, 32, title, {size.x - 40, 56});
    return edge;
}

// One sale's body: its discount line; S is the sale class.
template <class S> S* SaleBody(const char* name, GameObject* frame) {
    auto* body = Box(name, frame, {0, -40}, {440, 300}, kFrame, "UI/tab_page.png");
    auto* sale = body->AddComponent<S>();
    sale->textSale = Caption("TextSale", body, {0, 40}, 34, "", {400, 100}, kRed);
    // The sale's name serves both as the object name and as the translation key, so renaming the
    // body also changes the text looked up.
    Caption("Name", body, {0, -80}, 24, GameUtils::GetTranslateText(name), {400, 40});
    body->SetActive(false);
    return sale;
}

GameObject* BuildSaleCollection(GameObject* parent) {
    auto* root = PopupRoot("SaleCollectionPanel", parent);
    auto* panel = root->AddComponent<SaleCollectionPanel>();
    auto* frame = Frame(root, {500, 560}, GameUtils::GetTranslateText("Sales"));
    panel->popup = frame;
    auto* questSale = SaleBody<SaleGemQuest>("SaleGemQuest", frame);
    questSale->packNames = {SaleGemQuest::STARTER_PACK, SaleGemQuest::FOLLOW_UP_PACK};
    // The order fixes the tab numbers: 0 is the gem quest sale, 1 the gem sale, 2 the energy sale.
    panel->salePanels = {questSale, SaleBody<SaleGem>("SaleGem", frame),
                         SaleBody<SaleEnergy>("SaleEnergy", frame)};
    // The count must match the sale panels above. The tabs land at -155, 0 and 155, and at 145
    // wide they stand 10 apart.
    for (int i = 0; i < 3; ++i) {
        auto* tab = Button<SaleCollectionPanel>(
            "Tab", "", frame, {-155.0f + 155.0f * static_cast<float>(i), 175}, {145, 70}, kFrameEdge, panel,
            [i](SaleCollectionPanel& p) { p.ActivatePopup(i); });
        SaleCollectionPanel::SaleIconGroup group;
        group.btn = tab;
        group.bg = tab->GetComponent<engine::Image>();
        // Relies on Button making a "Caption" child even though the text passed is empty.
        group.textSale = tab->FindChild("Caption")->GetComponent<engine::Text>();
        group.textCountDown = Caption("CountDown", tab, {0, -24}, 16, "", {140, 22}, Color::white());
        tab->SetActive(false);
        panel->iconGroup.push_back(group);
    }
    Button<SaleCollectionPanel>("ButtonClose", "X", frame, {220, 250}, {56, 56}, kRed, panel,
                                [](SaleCollectionPanel& p) { p.OnClickClose(); });
    return root;
}

} // namespace

void RegisterSaleInterfaceTemplates() {
    engine::Engine& engine = engine::Engine::Current();
    engine.RegisterTemplate("SaleCollectionPanel", BuildSaleCollection);
}

} // namespace game
