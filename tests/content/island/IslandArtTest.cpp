// The drawn art of the shipped content: every picture island 1 and the interface ask for is drawn, itself
// or through a named alias (the other islands' missing pictures are listed; they show placeholders), each
// building level and each character has a look of its own, and the art keeps to the shared palette and
// stroke widths, every file the table names there with a size.
#include "content/templates/CharacterTemplates.h"
#include "content/templates/MapTemplates.h"
#include "data/ShippedContentFixture.h"
#include "engine/io/Resources.h"
#include "engine/world2d/ArtTable.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::ArtTable;
using nlohmann::json;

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
    "Effects/fx_tap.png",
    "Icons/ss_999.png", // the experience every harvest flies to the HUD
};

constexpr const char* kWorker = "Skeletons/worker";

class IslandArtTest : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    IslandArtTest() {
        const auto text = engine::Resources::LoadText(ArtTable::kPath);
        if (text) table_ = ArtTable::Parse(*text, error_);
        for (const auto& row : Sheet("DuplicateAssetKey"))
            iconAliases_[row.value("duplicateAssetKey", "")] = row.value("sourceKey", "");
    }

    static bool IsItem(const std::string& id) {
        for (const char* prefix : {"r_", "b_", "br_", "a_", "d_", "q"}) {
            if (id.rfind(prefix, 0) == 0) return false;
        }
        return !id.empty();
    }
    static void Items(const json& list, std::set<std::string>& into) {
        if (!list.is_array()) return;
        for (const auto& entry : list) {
            if (entry.is_object() && entry.contains("array")) Items(entry["array"], into);
            if (entry.is_object() && entry.contains("id") && entry["id"].is_string() && IsItem(entry["id"]))
                into.insert(entry["id"].get<std::string>());
            if (entry.is_string() && IsItem(entry.get<std::string>())) into.insert(entry.get<std::string>());
        }
    }

    // The frame a character's figure shows first in an animation: "Skeletons/worker/karl/Walk_0.png".
    static std::string Frame(const std::string& skin, const std::string& animation, int index) {
        return std::string(kWorker) + (skin.empty() ? "" : "/" + skin) + "/" + animation + "_" +
               std::to_string(index) + ".png";
    }
    static std::vector<std::string> Animations() {
        std::vector<std::string> out;
        for (const auto& animation : Sheet("Skeletons/worker.json").value("animations", json::array()))
            out.push_back(animation.value("name", ""));
        return out;
    }
    static std::set<std::string> Skins(const json& layout) {
        std::set<std::string> out;
        for (const auto& character : layout.value("characters", json::array()))
            out.insert(std::string(game::CharacterSkin(character.value("name", -1))));
        return out;
    }
    // The highest level of each building of the sheet.
    static std::map<std::string, int> BuildingLevels() {
        std::map<std::string, int> out;
        for (const auto& row : Sheet("Config/ConfigBuildings.json")) {
            int& top = out[row.value("id", "")];
            top = std::max(top, row.value("level", 1));
        }
        return out;
    }

    // The picture addresses an island's layout and sheets ask for: its objects, bridges (and their icons),
    // ground, clouds, characters (the first frame of every animation of each one's skin) and the icons of
    // the items its quests, minerals and bridges name. Island 1 also offers what the build menu sells:
    // every building of the sheet at each of its levels (the site, level 0, included, with their icons),
    // farm plots and their crops' growth stages and seeds, animals, decorations and bombs.
    std::set<std::string> IslandAddresses(int island) {
        std::set<std::string> out, items;
        const std::string n = std::to_string(island);
        const json layout = Sheet("Maps/MAP_" + n + ".json");
        std::map<std::string, json> minerals;
        for (const auto& row : Sheet("Config/ConfigResources.json"))
            minerals[row.value("id", "")] = row;
        for (const auto& object : layout.value("objects", json::array())) {
            std::string id = object.value("template", "");
            std::set<std::string> stages;
            while (!id.empty() && stages.insert(id).second) {
                if (const std::string picture = game::MapTemplatePicture(id); !picture.empty())
                    out.insert(picture);
                auto row = minerals.find(id);
                if (row == minerals.end()) break;
                Items(json::array({row->second["cost"]}), items);
                Items(row->second.value("rewards", json::array()), items);
                Items(row->second.value("randomRewards", json::array()), items);
                id = row->second.value("spawn", "");
            }
        }
        for (const auto& bridge : layout.value("bridges", json::array())) {
            out.insert("Bridges/" + bridge.value("id", "") + "_open.png");
            out.insert("Bridges/" + bridge.value("id", "") + "_closed.png");
            out.insert("Icons/" + bridge.value("id", "") + ".png");
        }
        for (const std::string& skin : Skins(layout)) {
            for (const std::string& animation : Animations())
                out.insert(Frame(skin, animation, 0));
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
        for (const auto& bridge : Sheet("Config/ConfigBridges.json")) {
            if (bridge.value("mapId", 0) == island) Items(bridge.value("requirements", json::array()), items);
        }
        for (const auto& map : Sheet("Config/ConfigMapDatas.json")) {
            if (map.value("mapId", 0) == island) Items(map.value("rewards", json::array()), items);
        }
        if (island == 1) {
            for (const auto& row : Sheet("Config/ConfigBuildings.json")) {
                const std::string id = row.value("id", "");
                out.insert("Buildings/" + id + ".png");
                out.insert("Buildings/" + id + "x" + std::to_string(row.value("level", 1)) + ".png");
                Items(row.value("requirements", json::array()), items);
                Items(row.value("canCraft", json::array()), items);
                Items(json::array({row["reward"]}), items);
            }
            // The upgrade panel, the build menu and building quests show "<id>x<level>", the site as x0.
            for (const auto& [id, top] : BuildingLevels()) {
                for (int level = 0; level <= top; ++level)
                    out.insert("Icons/" + id + "x" + std::to_string(level) + ".png");
            }
            for (const auto& row : Sheet("Config/ConfigPlants.json")) {
                const std::string id = row.value("id", "");
                for (int stage = 0; stage < 3; ++stage)
                    out.insert("Map_1_Foreground.png[" + id + "-" + id + "_" + std::to_string(stage) + "]");
                out.insert("Gameplay/" + id + "_0.png");
                out.insert("Icons/" + id + ".png");
                Items(json::array({row["reward"]}), items);
            }
            for (const auto& row : Sheet("Config/ConfigAnimals.json")) {
                out.insert(game::MapTemplatePicture(row.value("id", "")));
                out.insert("Icons/" + row.value("id", "") + ".png");
                Items(json::array({row["requirement"], row["reward"]}), items);
            }
            for (const auto& row : Sheet("Config/ConfigDecorations.json")) {
                out.insert(game::MapTemplatePicture(row.value("id", "")));
                out.insert("Icons/" + row.value("id", "") + ".png");
                Items(json::array({row["cost"], row["reward"]}), items);
            }
            // Bombs are the energy packs with a range; the build menu sells them by their icon.
            for (const auto& row : Sheet("Config/ConfigEnergyPacks.json")) {
                if (row.value("range", 0) > 0) out.insert("Icons/" + row.value("id", "") + ".png");
            }
            // The dining table shows each food (a tool that gives energy) by its gameplay picture.
            for (const auto& row : Sheet("Config/ConfigTools.json")) {
                if (row.value("energy", 0) > 0) out.insert("Gameplay/" + row.value("id", "") + ".png");
            }
        }
        // Tools made of other things ask for those too.
        std::map<std::string, json> tools;
        for (const auto& row : Sheet("Config/ConfigTools.json"))
            tools[row.value("id", "")] = row;
        for (std::size_t before = 0; before != items.size();) {
            before = items.size();
            for (const std::string& id : std::set<std::string>(items)) {
                if (auto tool = tools.find(id); tool != tools.end())
                    Items(tool->second.value("requirements", json::array()), items);
            }
        }
        for (const std::string& id : items) {
            const std::string icon = "Icons/" + id + ".png";
            auto alias = iconAliases_.find(icon);
            out.insert(alias == iconAliases_.end() ? icon : alias->second);
        }
        return out;
    }

    std::vector<std::string> Undrawn(const std::set<std::string>& addresses) const {
        std::vector<std::string> out;
        for (const std::string& address : addresses) {
            if (table_->Find(address) == nullptr) out.push_back(address);
        }
        return out;
    }

    std::optional<ArtTable> table_;
    std::string error_;
    std::map<std::string, std::string> iconAliases_;
};

TEST_F(IslandArtTest, IslandOneAndTheInterfaceAreDrawnAndTheOtherIslandsAreListed) {
    ASSERT_TRUE(table_) << ArtTable::kPath << ": " << error_;
    std::set<std::string> wanted = IslandAddresses(1);
    wanted.insert(std::begin(kInterface), std::end(kInterface));
    EXPECT_GT(wanted.size(), 60u) << "island 1's content asks for fewer pictures than it shows";
    for (const std::string& address : Undrawn(wanted))
        ADD_FAILURE() << address << " has neither art nor an alias in " << ArtTable::kPath;

    for (const int island : {2, 3, 4, 5, 10}) {
        const std::vector<std::string> missing = Undrawn(IslandAddresses(island));
        std::cout << "island " << island << ": " << missing.size() << " pictures show placeholders";
        for (const std::string& address : missing)
            std::cout << (&address == &missing.front() ? ": " : ", ") << address;
        std::cout << "\n";
    }
}

// A level's picture shows its level: no two levels of a building (its site, level 0, included) share one.
// Every character of island 1 wears a look of its own, and its idle, walk and work animations move through a
// few frames each.
TEST_F(IslandArtTest, EachBuildingLevelAndEachCharacterHasItsOwnLook) {
    ASSERT_TRUE(table_) << ArtTable::kPath << ": " << error_;
    for (const auto& [id, top] : BuildingLevels()) {
        // A farm plot is no building: it has no site and shows one picture.
        const auto kind = game::FindMapTemplate(id);
        if (!kind || kind->kind != game::MapObjectKind::Building) continue;
        std::map<std::string, int> seen;
        for (int level = 0; level <= top; ++level) {
            const std::string address =
                "Buildings/" + id + (level == 0 ? "" : "x" + std::to_string(level)) + ".png";
            const auto [at, added] = seen.emplace(table_->Resolve(address), level);
            EXPECT_TRUE(added) << address << " shows the picture of level " << at->second;
        }
    }
    std::map<std::string, std::string> looks;
    for (const std::string& skin : Skins(Sheet("Maps/MAP_1.json"))) {
        EXPECT_FALSE(skin.empty()) << "a character of island 1 has no skin of its own";
        const auto [at, added] = looks.emplace(table_->Resolve(Frame(skin, "Idle", 0)), skin);
        EXPECT_TRUE(added) << skin << " looks like " << at->second;
        for (const char* animation : {"Idle", "Walk", "Chop", "Dig"}) {
            int frames = 0;
            while (table_->Find(Frame(skin, animation, frames)) != nullptr)
                ++frames;
            EXPECT_GE(frames, 2) << skin << " plays " << animation << " in " << frames << " frames";
        }
    }
    EXPECT_FALSE(looks.empty()) << "island 1's layout lists no character";
}

TEST_F(IslandArtTest, EveryPictureIsThereWithASizeInThePaletteAndStrokeWidths) {
    ASSERT_TRUE(table_) << ArtTable::kPath << ": " << error_;
    const json palette = Sheet("Art/palette.json");
    ASSERT_TRUE(palette.is_object()) << "Art/palette.json does not read";
    std::set<std::string> colours;
    for (const auto& [name, value] : palette["colours"].items())
        colours.insert(value.get<std::string>());
    std::set<double> widths;
    // Outlines take the stroke widths; limbs, handles and ropes drawn as lines take the line widths.
    for (const char* list : {"strokeWidths", "lineWidths"}) {
        for (const auto& width : palette[list])
            widths.insert(width.get<double>());
    }
    const std::regex hex("#[0-9a-fA-F]{3,8}\\b"), width("stroke-width=\"([^\"]*)\"");
    // The loader leaves out an element whose attribute values are not quoted.
    const std::regex bare("\\s[a-zA-Z:-]+=[^\"'\\s>]");
    std::set<std::string> files;
    for (const auto& [address, picture] : table_->pictures()) {
        if (!files.insert(picture.file).second) continue;
        const auto text = engine::Resources::LoadText(std::string(ArtTable::kFolder) + picture.file);
        if (!text) {
            ADD_FAILURE() << address << ": " << picture.file << " is missing";
            continue;
        }
        EXPECT_TRUE(ArtTable::SvgSize(*text)) << picture.file << " has no size";
        if (std::smatch unquoted; std::regex_search(*text, unquoted, bare))
            ADD_FAILURE() << picture.file << ": an attribute without quotes (" << unquoted.str() << ")";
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
