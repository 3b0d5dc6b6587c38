// The pack manager: the shipped packs and tiers, the first-wins look-ups and the error logs of missing
// prices.
#include "liveops/purchases/IAPPackController.h"
#include "data/ShippedContentFixture.h"
#include "engine/io/Resources.h"
#include "support/EngineFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unordered_set>

using namespace game;

namespace {

// Loads the pack manager from two kinds of content: the shipped files, to hold them to the rules
// the look-ups rely on, and small texts in a folder of the test's own, to show how duplicates and
// failures behave. Initialize reads both lists. A price is then found in two steps, from the
// pack's name to its id and from that id to a tier, and a miss at either step gives 0 and an error
// log of its own.
class IAPPacks : public testsupport::NeedsShippedContent, public testsupport::EngineFixture {};

TEST_F(IAPPacks, TheShippedPacksHoldEveryPackTheGameNamesEachWithAPrice) {
    IAPPackController packs;
    packs.Initialize();
    // Counted before the first look-up, so that the number covers loading alone.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    std::vector<std::string> named{"piggy_bank", "pre_order", "sale_gem_1", "sale_gem_1_50"};
    // With the four names above, t0 to t6 and the four flash sales make 4 + 7 + 4 = 15 names.
    for (int segment = 0; segment <= 6; ++segment)
        named.push_back("sale_gem_t" + std::to_string(segment));
    for (int suffix = 1; suffix <= 4; ++suffix)
        named.push_back("flash_energy_" + std::to_string(suffix));
    for (const std::string& name : named) {
        const Pack* pack = packs.GetPackByName(name);
        ASSERT_NE(pack, nullptr) << name;
        EXPECT_TRUE(packs.packTierDict.contains(pack->id)) << name;
    }
    std::unordered_set<std::string> names;
    for (const Pack& pack : packs.packs.packs) {
        // A look-up by name stops at the first match, so a second pack of the same name could not
        // be reached.
        EXPECT_TRUE(names.insert(pack.name).second) << "pack names are unique: " << pack.name;
        // The two lists are read by the same index, so a length mismatch would leave an item
        // without an amount.
        EXPECT_EQ(pack.items.size(), pack.amounts.size()) << pack.name;
        EXPECT_TRUE(packs.packTierDict.contains(pack.id)) << pack.name;
    }
    ASSERT_FALSE(packs.GetPackByName("piggy_bank")->amounts.empty());
    EXPECT_GT(packs.GetPackByName("piggy_bank")->amounts.front(), 0) << "the piggy bank's target";
    EXPECT_FLOAT_EQ(packs.GetPackPriceByName("piggy_bank"), 2.99f);
    for (int suffix = 1; suffix <= 4; ++suffix) {
        EXPECT_GT(packs.GetPackByName("flash_energy_" + std::to_string(suffix))->quota, 0)
            << "a flash sale needs a daily quota";
    }
}

class CustomContent : public testsupport::EngineFixture {
protected:
    CustomContent() {
        // mkdtemp writes the folder's real name over the XXXXXX in place, so it needs a buffer it
        // may change.
        std::string pattern = (std::filesystem::temp_directory_path() / "island-content-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        engine::Resources::SetContentRoot(root);
    }
    // The content root is static, so it is reset before its folder goes. The error code keeps
    // remove_all from throwing out of a destructor.
    ~CustomContent() override {
        engine::Resources::SetContentRoot({});
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next call reads it.
    void File(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }
    std::filesystem::path root;
};

TEST_F(CustomContent, TheFirstTierOfAnIdAndTheFirstPackOfANameWin) {
    File("iap_tiers.json", R"([{"id":"p.1","price":1.5},{"id":"p.1","price":9},{"id":"p.2","price":4}])");
    File("iap_packs.json", R"({"packs":[{"name":"a","id":"p.1","items":["ss_001"],"amounts":[10]},
        {"name":"a","id":"p.2","items":["ss_001"],"amounts":[99]},{"name":"b","id":"p.missing"}]})");
    IAPPackController packs;
    packs.Initialize();
    // The list keeps the duplicate p.1. Only the look-up by id passes over it, so pack a costs
    // 1.5, not 9.
    EXPECT_EQ(packs.packTiers.size(), 3u);
    EXPECT_EQ(packs.GetPackByName("a")->amounts.front(), 10);
    EXPECT_FLOAT_EQ(packs.GetPackPriceByName("a"), 1.5f);
    EXPECT_EQ(packs.GetPackByName("b")->showCoolDown, 3600)
        << "a field the text leaves out keeps its default";
    EXPECT_EQ(packs.packs.GetPackLifeTime("c"), 0);

    // Pack b exists but its tier does not, while c has no pack at all. Both cost 0, and only the
    // log tells them apart.
    EXPECT_EQ(packs.GetPackPriceByName("b"), 0.0f);
    EXPECT_TRUE(log.Contains("No pack tier id p.missing"));
    EXPECT_EQ(packs.GetPackPriceByName("c"), 0.0f);
    EXPECT_TRUE(log.Contains("No pack names c"));
    EXPECT_EQ(packs.GetPackByName("c"), nullptr);
}

TEST_F(CustomContent, MissingOrBrokenTextsAreLoggedAndLeaveTheirListsEmpty) {
    IAPPackController packs;
    packs.Initialize();
    EXPECT_TRUE(packs.packTiers.empty());
    EXPECT_TRUE(packs.packs.packs.empty());
    EXPECT_TRUE(log.Contains("iap_tiers is missing"));
    EXPECT_TRUE(log.Contains("pack configuration is missing"));

    // Both texts are valid JSON of the wrong shape: an object in place of the tier array, and a
    // number as a name.
    File("iap_tiers.json", R"({"id":"not an array"})");
    File("iap_packs.json", R"({"packs":[{"name":1}]})");
    // Drops the messages of the first load, so that the 2 below is one error for each text.
    log.Clear();
    packs.Initialize();
    EXPECT_TRUE(packs.packTiers.empty());
    EXPECT_TRUE(packs.packs.packs.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

} // namespace
