// The purchase button's labels follow the store: a button shown before the store has its catalogue writes
// the product's price once the store has finished initialising, and a disabled one when it is enabled.
#include "liveops/purchases/ZelIAPButton.h"

#include "engine/scene/GameObject.h"
#include "engine/services/PurchaseStore.h"
#include "engine/ui/canvas/Text.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <string>

namespace {

using engine::PurchaseStore;

class ZelIAPButtonTest : public testsupport::EngineFixture {
protected:
    testsupport::TempDataFolder folder;

    game::ZelIAPButton* PriceButton(const std::string& productId, engine::Text*& price) {
        auto* button = engine::GameObject::Create("iap_button")->AddComponent<game::ZelIAPButton>();
        button->productId = productId;
        price = engine::GameObject::Create("price")->AddComponent<engine::Text>();
        button->priceText = price;
        return button;
    }
    static std::string Shown(const engine::Text* text) { return static_cast<const std::string&>(text->text); }
};

TEST_F(ZelIAPButtonTest, ALabelShowsTheStorePriceOnceTheStoreHasInitialisedOrTheButtonIsEnabled) {
    engine::Text* shown = nullptr;
    engine::Text* hidden = nullptr;
    game::ZelIAPButton* early = PriceButton("island.shop_gem_2", shown);
    game::ZelIAPButton* disabled = PriceButton("island.shop_gem_3", hidden);
    disabled->SetEnabled(false);
    PurchaseStore& store = PurchaseStore::Current();
    store.Initialize();
    EXPECT_EQ(Shown(shown), "");
    Frames(1);
    ASSERT_TRUE(store.IsInitialized());
    EXPECT_EQ(Shown(shown), store.GetProduct("island.shop_gem_2")->localizedPriceString);
    EXPECT_EQ(Shown(hidden), "") << "a disabled button is not registered with the store";
    disabled->SetEnabled(true);
    EXPECT_EQ(Shown(hidden), store.GetProduct("island.shop_gem_3")->localizedPriceString);
    EXPECT_TRUE(early->Registered());
}

} // namespace
