// The drawn art of the shipped content: every picture island 1 and the interface ask for is drawn, itself
// or through a named alias (the other islands' missing pictures are listed; they show placeholders), and
// the art keeps to the shared palette and stroke widths, every file the table names there with a size.
#include "content/templates/MapTemplates.h"
#include "data/ShippedContentFixture.h"
#include "engine/io/Resources.h"
#include "engine/world2d/ArtTable.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

using engine::ArtTable;
using nlohmann::json;

// A missing sheet comes back as null, over which a range-for makes no pass. Text that does not
// parse comes back as a discarded value, since the `false` turns parse exceptions off. Neither is
// an object, so `is_object()` tells both from a sheet that read well.
json Sheet(const std::string& name) {
    const auto text = engine::Resources::LoadText(name);
    return text ? json::parse(*text, nullptr, false) : json();
}

// What the interface builds its styles and overlays from.
const char* const kInterface[] = {
    "UI/popup_frame.png",
    "UI/tab_page.png",
    "UI/button_green.png",
    "UI/button_red.png",
    "UI/button_brown.png",
    "UI/button_blue.png",
    "UI/tab.png",
    "UI/cell.png",
    "UI/toast.png",
    "UI/bar_back.png",
    "UI/bar_fill.png",
    "UI/hand.png",
    "UI/dot_red.png",
    "UI/tick.png",
    "UI/hud_exp.png",
    "UI/hud_energy.png",
    "UI/hud_gem.png",
    "UI/hud_map.png",
    "UI/hud_bag.png",
    "UI/hud_build.png",
    "Gameplay/bubble_blue.png",
    "Gameplay/bubble_red.png",
    "Gameplay/arrow_find.png",
};

class IslandArtTest : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    // ASSERT macros cannot be used in a constructor, so a failed load only leaves `table_` empty.
    // Each test has to assert `table_` before it calls anything that reads it.
    IslandArtTest() {
        const auto text = engine::Resources::LoadText(ArtTable::kPath);
        if (text) table_ = ArtTable::Parse(*text, error_);
        // Maps the duplicate's address to the address of its source. If a duplicate is listed
        // twice, the later row wins.
        for (const auto& row : Sheet("DuplicateAssetKey"))
            iconAliases_[row.value("duplicateAssetKey", "")] = row.value("sourceKey", "");
    }

    // Refuses an id by its prefix. `rfind(prefix, 0)` looks at position 0 only, so "b_" inside an
    // id does no harm. "br_" needs its own entry because "b_" does not match it, while a bare "q"
    // refuses every id that starts with that letter.
    static bool IsItem(const std::string& id) {
        for (const char* prefix : {"r_", "b_", "br_", "a_", "d_", "q"}) {
            if (id.rfind(prefix, 0) == 0) return false;
        }
        return !id.empty();
    }
    // Collects item ids from the shapes the sheets use: plain strings, objects with an "id", and
    // objects with a nested "array", which is walked by recursion. Anything that is not an array
    // is ignored, so callers wrap a single object in one.
    static void Items(const json& list, std::set<std::string>& into) {
        if (!list.is_array()) return;
        for (const auto& entry : list) {
            if (entry.is_object() && entry.contains("array")) Items(entry["array"], into);
            if (entry.is_object() && entry.contains("id") && entry["id"].is_string() && IsItem(entry["id"]))
                into.insert(entry["id"].get<std::string>());
            if (entry.is_string() && IsItem(entry.get<std::string>())) into.insert(entry.get<std::string>());
        }
    }

    // The picture addresses an island's layout and sheets ask for. Island 1 also offers every building of
    // the building sheet, at each of its levels.
    std::set<std::string> IslandAddresses(int island) {
        std::set<std::string> out, items;
        const std::string n = std::to_string(island);
        const json layout = Sheet("Maps/MAP_" + n + ".json");
        std::map<std::string, json> minerals;
        for (const auto& row : Sheet("Config/ConfigResources.json"))
            minerals[row.value("id", "")] = row;
        // `value()` works on objects only, so a layout that did not load throws here and fails the
        // test instead of passing as an empty island.
        for (const auto& object : layout.value("objects", json::array())) {
            std::string id = object.value("template", "");
            std::set<std::string> stages;
            // Follows what is left behind when a mineral is used up: each row's "spawn" names the
            // next stage. `stages` ends a chain that loops: with A spawning B and B spawning A,
            // the third step fails to insert A and stops.
            while (!id.empty() && stages.insert(id).second) {
                // The picture is taken before the row is looked up, so a template without a
                // resource row still has its picture asked for.
                if (const std::string picture = game::MapTemplatePicture(id); !picture.empty())
                    out.insert(picture);
                auto row = minerals.find(id);
                if (row == minerals.end()) break;
                // "cost" is a single object, hence the wrapping. A row without one yields null
                // here, which `Items` skips.
                Items(json::array({row->second["cost"]}), items);
                Items(row->second.value("rewards", json::array()), items);
                Items(row->second.value("randomRewards", json::array()), items);
                id = row->second.value("spawn", "");
            }
        }
        // Both states are asked for, whichever one the island starts with.
        for (const auto& bridge : layout.value("bridges", json::array())) {
            out.insert("Bridges/" + bridge.value("id", "") + "_open.png");
            out.insert("Bridges/" + bridge.value("id", "") + "_closed.png");
        }
        if (!layout.value("clouds", json::array()).empty()) out.insert("Clouds/fog.png");
        out.insert({"Tiles/buildable.png", "Tiles/placeable.png", "Tiles/unplaceable.png"});
        if (!layout.value("roads", json::array()).empty()) out.insert("Tiles/road.png");
        if (!layout.value("secondaryMinerals", json::array()).empty())
            out.insert("Tiles/secondary_mineral.png");
        for (const auto& quest : Sheet("Config/ConfigQuests_" + n + ".json")) {
            Items(quest.value("requirement", json::array()), items);
            Items(quest.value("rewards", json::array()), items);
        }
        // This sheet and the next cover all islands. A row without a "mapId" reads as 0, which is
        // none of the islands asked for here.
        for (const auto& bridge : Sheet("Config/ConfigBridges.json")) {
            if (bridge.value("mapId", 0) == island) Items(bridge.value("requirements", json::array()), items);
        }
        for (const auto& map : Sheet("Config/ConfigMapDatas.json")) {
            if (map.value("mapId", 0) == island) Items(map.value("rewards", json::array()), items);
        }
        if (island == 1) {
            // Each row asks for a plain picture and one for its level: id "hut" at level 2 gives
            // "Buildings/hut.png" and "Buildings/hutx2.png". A missing level counts as 1.
            for (const auto& row : Sheet("Config/ConfigBuildings.json")) {
                const std::string id = row.value("id", "");
                out.insert("Buildings/" + id + ".png");
                out.insert("Buildings/" + id + "x" + std::to_string(row.value("level", 1)) + ".png");
                Items(row.value("requirements", json::array()), items);
                Items(row.value("canCraft", json::array()), items);
                Items(json::array({row["reward"]}), items);
            }
        }
        // Tools made of other things ask for those too.
        std::map<std::string, json> tools;
        for (const auto& row : Sheet("Config/ConfigTools.json"))
            tools[row.value("id", "")] = row;
        // Repeats until a pass adds nothing. If tool A needs tool B and B needs C, the set grows
        // from 1 to 2 to 3, and the next pass finds it still 3 and ends. Tools that need each
        // other end too, since a set takes an id only once.
        for (std::size_t before = 0; before != items.size();) {
            before = items.size();
            // `Items` inserts into `items` during the walk, so the pass goes over a copy. New ids
            // get their turn in the next pass.
            for (const std::string& id : std::set<std::string>(items)) {
                if (auto tool = tools.find(id); tool != tools.end())
                    Items(tool->second.value("requirements", json::array()), items);
            }
        }
        // Runs last, when the set of items is complete. An aliased icon is replaced by its source,
        // so several items may share one address in the result.
        for (const std::string& id : items) {
            const std::string icon = "Icons/" + id + ".png";
            auto alias = iconAliases_.find(icon);
            out.insert(alias == iconAliases_.end() ? icon : alias->second);
        }
        return out;
    }

    // Dereferences `table_` unchecked, so the caller must have asserted it. The result keeps the
    // set's sorted order.
    std::vector<std::string> Undrawn(const std::set<std::string>& addresses) const {
        std::vector<std::string> out;
        for (const std::string& address : addresses) {
            if (table_->Find(address) == nullptr) out.push_back(address);
        }
        return out;
    }

    std::optional<ArtTable> table_;
    // Stays empty if the table's file itself could not be loaded; only `Parse` is handed it to
    // fill.
    std::string error_;
    std::map<std::string, std::string> iconAliases_;
};

TEST_F(IslandArtTest, IslandOneAndTheInterfaceAreDrawnAndTheOtherIslandsAreListed) {
    ASSERT_TRUE(table_) << ArtTable::kPath << ": " << error_;
    std::set<std::string> wanted = IslandAddresses(1);
    wanted.insert(std::begin(kInterface), std::end(kInterface));
    // Keeps the test from passing on sheets that came back empty. The interface list supplies 23
    // addresses, so the island has to add at least 38 of its own.
    EXPECT_GT(wanted.size(), 60u) << "island 1's content asks for fewer pictures than it shows";
    for (const std::string& address : Undrawn(wanted))
        ADD_FAILURE() << address << " has neither art nor an alias in " << ArtTable::kPath;

    // These islands are only printed: a missing picture here does not fail the test.
    for (const int island : {2, 3, 4, 5, 10}) {
        const std::vector<std::string> missing = Undrawn(IslandAddresses(island));
        std::cout << "island " << island << ": " << missing.size() << " pictures show placeholders";
        for (const std::string& address : missing)
            std::cout << (&address == &missing.front() ? ": " : ", ") << address;
        std::cout << "\n";
    }
}

TEST_F(IslandArtTest, EveryPictureIsThereWithASizeInThePaletteAndStrokeWidths) {
    ASSERT_TRUE(table_) << ArtTable::kPath << ": " << error_;
    const json palette = Sheet("Art/palette.json");
    ASSERT_TRUE(palette.is_object()) << "Art/palette.json does not read";
    // Colours are compared as written, letter case included, so "#FFF" does not match a palette
    // entry "#fff".
    std::set<std::string> colours;
    for (const auto& [name, value] : palette["colours"].items())
        colours.insert(value.get<std::string>());
    std::set<double> widths;
    // Outlines take the stroke widths; limbs, handles and ropes drawn as lines take the line widths.
    for (const char* list : {"strokeWidths", "lineWidths"}) {
        for (const auto& width : palette[list])
            widths.insert(width.get<double>());
    }
    // `hex` takes any "#" followed by 3 to 8 hex digits up to a word boundary, wherever it stands.
    // A reference such as "url(#fade)" therefore counts as a colour too, while "#badge" does not,
    // because "g" follows the digits. `width` captures the text between the quotes.
    const std::regex hex("#[0-9a-fA-F]{3,8}\\b"), width("stroke-width=\"([^\"]*)\"");
    std::set<std::string> files;
    for (const auto& [address, picture] : table_->pictures()) {
        // Several addresses may name the same file; it is checked, and its faults reported, once.
        if (!files.insert(picture.file).second) continue;
        const auto text = engine::Resources::LoadText(std::string(ArtTable::kFolder) + picture.file);
        if (!text) {
            ADD_FAILURE() << address << ": " << picture.file << " is missing";
            continue;
        }
        EXPECT_TRUE(ArtTable::SvgSize(*text)) << picture.file << " has no size";
        for (auto it = std::sregex_iterator(text->begin(), text->end(), hex); it != std::sregex_iterator();
             ++it)
            EXPECT_TRUE(colours.contains(it->str()))
                << picture.file << ": " << it->str() << " is not in the palette";
        for (auto it = std::sregex_iterator(text->begin(), text->end(), width); it != std::sregex_iterator();
             ++it)
            EXPECT_TRUE(widths.contains(std::stod((*it)[1].str())))
                << picture.file << ": stroke width " << (*it)[1].str() << " is not a shared one";
    }
}

} // namespace
