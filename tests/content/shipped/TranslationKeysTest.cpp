// Every text the shipped interface and island 1 ask for has its English text: no raw key on the screen.
#include "core/text/GameUtils.h"
#include "data/ShippedContentFixture.h"
#include "engine/io/Resources.h"
#include "ui/panels/buildmenu/BuildingUI.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// Turns the ids used by the shipped sheets and island 1's map data into translation keys and
// gathers the keys without a text, so that one failure lists all the gaps together. Sheet parses
// the documents for both the id test and the dialog test, and IdsIn digs through nested map data
// into a set that drops repeats. The remaining test pins the lookup's fallback: an absent key
// comes back unchanged and is logged a single time.
class TranslationKeys : public testsupport::NeedsShippedContent, public ::testing::Test {};

// A sheet that can't be loaded fails the test here and yields a null value, over which a range
// loop runs zero times. The false argument turns off parse exceptions, so malformed text yields a
// discarded value instead of a throw.
nlohmann::json Sheet(const std::string& name) {
    const auto text = engine::Resources::LoadText(name);
    EXPECT_TRUE(text) << name;
    return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

// Every string in a document that is an object's id ("r_101", "b_02", "br_1_1").
void IdsIn(const nlohmann::json& value, std::set<std::string>& ids) {
    // Built once, since the function calls itself for each nested value. The whole string has to
    // match: "r_101" is taken, "name_r_101" is not.
    static const std::regex id("(r|b|br|m|t|s|a|p|d|ep|bomb|bs|ss)_[0-9_]+");
    // Looping over an object visits its values, so an id that appears just as an object's key is
    // not collected.
    if (value.is_object() || value.is_array()) {
        for (const auto& inner : value)
            IdsIn(inner, ids);
    } else if (value.is_string() && std::regex_match(value.get<std::string>(), id)) {
        ids.insert(value.get<std::string>());
    }
}

} // namespace

TEST_F(TranslationKeys, EveryNameTheSheetsAndIslandOneAskForHasItsText) {
    std::set<std::string> ids;
    for (const char* sheet : {"Config/ConfigAnimals", "Config/ConfigBoosterTime", "Config/ConfigBridges",
                              "Config/ConfigBuildings", "Config/ConfigDecorations",
                              "Config/ConfigEnergyPacks", "Config/ConfigMaterials", "Config/ConfigPlants",
                              "Config/ConfigResources", "Config/ConfigSpecials", "Config/ConfigTools"}) {
        for (const auto& row : Sheet(sheet))
            if (row.contains("id")) ids.insert(row["id"].get<std::string>());
    }
    // Counted before the map's ids join the set, so that the minimum below speaks for the sheets
    // alone.
    const size_t fromSheets = ids.size();
    IdsIn(Sheet("Maps/MAP_1"), ids);
    IdsIn(Sheet("MAPCONFIG_1"), ids);
    EXPECT_GT(fromSheets, 50u);
    ASSERT_TRUE(ids.contains("br_1_1")) << "island 1's bridges are walked";

    std::vector<std::string> keys = {"Level_",           "Level ",
                                     "Upgrade",          "Unlock new item",
                                     "Not enough level", "Click button find to find missing resource"};
    for (const std::string& id : ids)
        keys.push_back("name_" + id);
    // "br_1_1" needs both "name_br_1_1" and "des_br_1_1", "r_101" just its name. The underscore in
    // the prefix keeps "bs_" and "bomb_" ids out.
    for (const std::string& id : ids)
        if (id.starts_with("b_") || id.starts_with("br_")) keys.push_back("des_" + id);
    for (const char* tab : game::BuildingUI::TAB_NAMES)
        keys.emplace_back(tab);
    std::vector<std::string> missing;
    for (const std::string& key : keys)
        if (!game::GameUtils::ContainTranslateText(key)) missing.push_back(key);
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

TEST_F(TranslationKeys, AMissingKeyShowsItselfAndIsReportedOnce) {
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(game::GameUtils::GetTranslateText("no_such_key_for_the_test"), "no_such_key_for_the_test");
    EXPECT_EQ(game::GameUtils::GetTranslateText("no_such_key_for_the_test"), "no_such_key_for_the_test");
    // Both streams are searched together, so the test doesn't depend on which of them the report
    // goes to.
    const std::string logged =
        testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    const std::string line = "no translation for the key \"no_such_key_for_the_test\"";
    const auto first = logged.find(line);
    EXPECT_NE(first, std::string::npos) << logged;
    // The search resumes one character after the first hit. Had there been no hit, npos + 1 wraps
    // to 0 and the whole text is searched again, finding nothing.
    EXPECT_EQ(logged.find(line, first + 1), std::string::npos) << "reported once: " << logged;
}

// A dialog shows once its first line has a text (the others are looked up as they come), and the island's
// tutorial hints and the dialog's skip button are texts too: none of them may show a raw key.
TEST_F(TranslationKeys, EveryLineOfADialogThatShowsAndEveryHintHasItsText) {
    std::vector<std::string> missing;
    int shown = 0;
    for (const auto& name : Sheet("Dialogs/DialogList")) {
        const nlohmann::json lines = Sheet("Dialogs/" + name.get<std::string>());
        if (!lines.is_array() || lines.empty() ||
            !game::GameUtils::ContainTranslateText(lines[0].value("dialogTranslationKey", "")))
            continue;
        ++shown;
        for (const auto& line : lines)
            if (!game::GameUtils::ContainTranslateText(line.value("dialogTranslationKey", "")))
                missing.push_back(name.get<std::string>() + ": " + line.value("dialogTranslationKey", ""));
    }
    // Without this the test could pass by skipping every dialog, since a dialog whose first line
    // has no text adds nothing to the missing list.
    EXPECT_GE(shown, 1) << "island 1's first dialog shows";
    for (const char* key :
         {"dialog_skip", "tut_next", "tut_1_1_1", "tut_1_1_2", "tut_1_1_2_1", "tut_1_1_2_2"})
        if (!game::GameUtils::ContainTranslateText(key)) missing.emplace_back(key);
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}
