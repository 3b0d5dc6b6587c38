// Island 1's content holds together: its main chain runs in order from the first quest to the island's
// final quest, each quest can be done with what the island offers at the level the chain has paid for,
// and every quest, dialog, line, tutorial and text the chain and the island's scene name exists.
#include "IslandFixture.h"
#include "core/scenes/CloudOpenScene.h"
#include "core/text/GameUtils.h"
#include "engine/io/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/StateMachine.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "progression/DialogController.h"
#include "progression/TutorialController.h"
#include "progression/daily/DailyQuestCatalogue.h"
#include "ui/framework/UIHolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace game;

namespace {

nlohmann::json Sheet(const std::string& name) {
    const auto text = engine::Resources::LoadText(name);
    EXPECT_TRUE(text) << name;
    return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json::array();
}

int Count(const nlohmann::json& entry) {
    const auto& count = entry["count"];
    return count.is_string() ? std::stoi(count.get<std::string>()) : count.get<int>();
}

const nlohmann::json* Row(const nlohmann::json& sheet, const std::string& key, const std::string& value) {
    for (const auto& row : sheet)
        if (row.value(key, std::string()) == value) return &row;
    return nullptr;
}

class IslandOneContent : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    nlohmann::json quests = Sheet("Config/ConfigQuests_1");
    nlohmann::json maps = Sheet("Config/ConfigMapDatas");
    nlohmann::json levels = Sheet("Config/ConfigLevels");
    nlohmann::json buildings = Sheet("Config/ConfigBuildings");
    nlohmann::json tools = Sheet("Config/ConfigTools");
    nlohmann::json resources = Sheet("Config/ConfigResources");
    nlohmann::json layout = Sheet("Maps/MAP_1");
    nlohmann::json islandConfig = Sheet("MAPCONFIG_1");
    nlohmann::json bridges = Sheet("Config/ConfigBridges");

    std::string FinalQuest() const {
        for (const auto& row : maps)
            if (row["mapId"] == 1) return row.value("finalQuest", std::string());
        return {};
    }
    const nlohmann::json* LevelRow(int level) const {
        for (const auto& row : levels)
            if (row["level"] == level) return &row;
        return nullptr;
    }

    // The chain from "q1_01": each quest's one follow-up names it as its previous quest.
    std::vector<const nlohmann::json*> Chain() const {
        std::vector<const nlohmann::json*> chain;
        const nlohmann::json* at = Row(quests, "id", "q1_01");
        const std::string last = FinalQuest();
        while (at != nullptr && chain.size() < quests.size()) {
            chain.push_back(at);
            if ((*at)["id"] == last) break;
            const nlohmann::json* next = nullptr;
            for (const auto& row : quests) {
                const auto& previous = row["previous"];
                if (std::find(previous.begin(), previous.end(), (*at)["id"]) == previous.end()) continue;
                EXPECT_EQ(next, nullptr) << (*at)["id"] << " has two follow-ups";
                next = &row;
            }
            at = next;
        }
        return chain;
    }

    // The zone of each cell of the island.
    std::map<std::pair<int, int>, int> Zones() const {
        std::map<std::pair<int, int>, int> zones;
        for (const auto& zone : islandConfig["zones"])
            for (const auto& cell : zone["positionsWithin"])
                zones[{cell["x"].get<int>(), cell["y"].get<int>()}] = zone["zoneId"].get<int>();
        return zones;
    }
    // The minerals laid out in the open zones, with the earlier stages they grow back as.
    std::set<std::string> MapMinerals(const std::set<int>& open) const {
        const auto zones = Zones();
        std::set<std::string> ids;
        for (const auto& object : layout["objects"]) {
            const auto zone = zones.find({object["cell"]["x"].get<int>(), object["cell"]["y"].get<int>()});
            if (zone != zones.end() && open.contains(zone->second))
                ids.insert(object["template"].get<std::string>());
        }
        for (bool grew = true; grew;) {
            grew = false;
            for (const auto& row : resources) {
                const std::string spawn = row.value("spawn", std::string());
                if (ids.contains(row["id"]) && !spawn.empty() && ids.insert(spawn).second) grew = true;
            }
        }
        return ids;
    }
    // Whether a mineral of the open zones gives the item at the level.
    bool Harvestable(const std::string& item, int level, const std::set<int>& open) const {
        const std::set<std::string> minerals = MapMinerals(open);
        for (const auto& row : resources) {
            if (!minerals.contains(row["id"]) || row.value("unlockLevel", 1) > level) continue;
            for (const auto& reward : row["rewards"])
                if (reward["id"] == item) return true;
        }
        return false;
    }
    // The least of the item the open zones' laid-out minerals give at the level, each harvested down through
    // the smaller stages it shrinks to, every draw of a random reward at its smallest. Minerals grow back
    // only on later days, so this is what one day of play can count on.
    int LeastHarvest(const std::string& item, int level, const std::set<int>& open) const {
        const auto zones = Zones();
        int total = 0;
        for (const auto& object : layout["objects"]) {
            const auto zone = zones.find({object["cell"]["x"].get<int>(), object["cell"]["y"].get<int>()});
            if (zone == zones.end() || !open.contains(zone->second)) continue;
            std::string id = object["template"];
            for (std::size_t stage = 0; stage <= resources.size() && !id.empty(); ++stage) {
                const nlohmann::json* row = Row(resources, "id", id);
                if (row == nullptr || row->value("unlockLevel", 1) > level) break;
                int least = 0;
                for (const auto& reward : (*row)["rewards"])
                    if (reward["id"] == item) least += Count(reward);
                const auto& draws = (*row)["randomRewards"];
                if (!draws.empty()) {
                    int smallest = -1;
                    for (const auto& draw : draws) {
                        int gives = 0;
                        for (const auto& reward : draw["array"])
                            if (reward["id"] == item) gives += Count(reward);
                        smallest = smallest < 0 ? gives : std::min(smallest, gives);
                    }
                    least = std::max(0, smallest);
                }
                total += least;
                id = row->value("spawn", std::string());
            }
        }
        return total;
    }
    // A material at hand: harvested in an open zone, crafted by a building the chain has built, or handed
    // out by an earlier quest of the chain.
    bool Obtainable(const std::string& item, int level, const std::set<int>& open,
                    const std::set<std::string>& built, const std::map<std::string, int>& held) const {
        if (held.contains(item) || Harvestable(item, level, open)) return true;
        const nlohmann::json* tool = Row(tools, "id", item);
        if (tool == nullptr || (*tool)["unlockLevel"].get<int>() > level) return false;
        for (const auto& row : buildings) {
            const auto& crafts = row["canCraft"];
            if (built.contains(row["id"]) && std::find(crafts.begin(), crafts.end(), item) != crafts.end())
                return true;
        }
        return false;
    }
};

} // namespace

TEST_F(IslandOneContent, TheChainRunsFromTheFirstQuestToTheFinalQuestOnTheLevelsItPaysFor) {
    const std::string last = FinalQuest();
    ASSERT_FALSE(last.empty());
    const auto chain = Chain();
    ASSERT_FALSE(chain.empty());
    ASSERT_EQ((*chain.back())["id"], last) << "the chain reaches the island's final quest";

    // The experience the chain has paid before each quest, walked through the level table as the player's
    // level rises.
    int level = 1;
    int exp = 0;
    std::set<std::string> built;
    std::set<std::string> done;
    std::set<int> open = {0};
    std::map<std::string, int> held; // items the chain's rewards hand out
    for (const nlohmann::json* quest : chain) {
        const std::string id = (*quest)["id"];
        SCOPED_TRACE(id);
        const int type = (*quest)["type"];
        EXPECT_GE(type, 0);
        EXPECT_LE(type, 7) << "a type the bus counts";
        EXPECT_LE((*quest)["unlockLevel"].get<int>(), level) << "unlocks at the level the chain has reached";
        ASSERT_FALSE((*quest)["requirement"].empty());
        const std::string need = (*quest)["requirement"][0]["id"];
        const int amount = Count((*quest)["requirement"][0]);

        switch (type) {
        case 0: { // a mineral the island lays out, open at this level
            EXPECT_TRUE(MapMinerals(open).contains(need)) << need << " is on the island";
            const nlohmann::json* row = Row(resources, "id", need);
            ASSERT_NE(row, nullptr) << need;
            EXPECT_LE(row->value("unlockLevel", 1), level) << need;
            break;
        }
        case 1:
            EXPECT_TRUE(Harvestable(need, level, open)) << need << " is harvested on the island";
            break;
        case 2: { // a bridge of the island, or the building's row of the asked level, open at this level
            if (need.starts_with("br_")) {
                const nlohmann::json* bridge = Row(bridges, "id", need);
                ASSERT_NE(bridge, nullptr) << need;
                EXPECT_LE((*bridge)["unlockLevel"].get<int>(), level) << need;
                const std::string after = (*bridge)["unlockQuest"];
                EXPECT_TRUE(after.empty() || done.contains(after)) << need << " waits for " << after;
                for (const auto& material : (*bridge)["requirements"])
                    EXPECT_TRUE(Obtainable(material["id"], level, open, built, held))
                        << need << " needs " << material["id"];
                for (const auto& link : islandConfig["bridges"])
                    if (link["id"] == need)
                        for (const auto& zone : link["connectZones"])
                            open.insert(zone.get<int>());
                break;
            }
            const nlohmann::json* row = nullptr;
            for (const auto& candidate : buildings)
                if (candidate["id"] == need && candidate["level"] == amount) row = &candidate;
            ASSERT_NE(row, nullptr) << need << " has a level " << amount;
            EXPECT_LE((*row)["unlockLevel"].get<int>(), level) << need;
            for (const auto& quest : (*row)["unlockQuest"])
                EXPECT_TRUE(done.contains(quest)) << need << " waits for " << quest;
            for (const auto& material : (*row)["requirements"])
                EXPECT_TRUE(Obtainable(material["id"], level, open, built, held))
                    << need << " needs " << material["id"];
            built.insert(need);
            break;
        }
        case 3: {
            if (need.starts_with("os_")) {
                EXPECT_EQ(need, "os_1") << "island 1's order source";
                break;
            }
            const nlohmann::json* tool = Row(tools, "id", need);
            ASSERT_NE(tool, nullptr) << need;
            EXPECT_LE((*tool)["unlockLevel"].get<int>(), level) << need;
            bool crafted = false;
            for (const auto& row : buildings) {
                const auto& crafts = row["canCraft"];
                if (built.contains(row["id"]) && row["level"] == 1 &&
                    std::find(crafts.begin(), crafts.end(), need) != crafts.end())
                    crafted = true;
            }
            EXPECT_TRUE(crafted) << need << " is crafted by a building the chain has built";
            for (const auto& material : (*tool)["requirements"]) {
                const std::string id = material["id"];
                EXPECT_TRUE(Obtainable(id, level, open, built, held)) << need << " needs " << id;
                // A harvested material comes in the amount the quest asks for, whatever the draws.
                if (Harvestable(id, level, open)) {
                    EXPECT_GE(held[id] + LeastHarvest(id, level, open), amount * Count(material))
                        << amount << " of " << need << " need " << amount * Count(material) << " of " << id;
                }
            }
            break;
        }
        default:
            break;
        }

        done.insert(id);
        for (const auto& reward : (*quest)["rewards"])
            held[reward["id"]] += Count(reward);
        exp += (*quest)["exp"].get<int>();
        while (const nlohmann::json* row = LevelRow(level)) {
            if (exp < (*row)["expNeed"].get<int>()) break;
            exp -= (*row)["expNeed"].get<int>();
            ++level;
        }
    }

    // The first dialog hands over to its tutorial while the dialog watchdog still keeps the interface off.
    EXPECT_LE((*chain.front())["unlockLevel"].get<int>(), 2);
    EXPECT_TRUE((*chain.front())["focus"].get<bool>() ||
                !(*chain.front())["focusCell"].get<std::string>().empty());
    const auto& firstTutorials = (*chain.front())["tutorialId"];
    EXPECT_NE(std::find(firstTutorials.begin(), firstTutorials.end(), "tt1_1_2"), firstTutorials.end());
}

TEST_F(IslandOneContent, TheQuestsOutsideTheChainOpenWhereTheGameOpensThem) {
    // The map button follows the travel quest: it unlocks once the island is finished at the level the next
    // island opens.
    const nlohmann::json* travel = Row(quests, "id", "qs_daophu1");
    ASSERT_NE(travel, nullptr);
    const nlohmann::json* next = nullptr;
    for (const auto& row : maps)
        if (row["mapId"] == 2) next = &row;
    ASSERT_NE(next, nullptr);
    EXPECT_EQ((*travel)["unlockLevel"], (*next)["unlockLevel"]);
    EXPECT_EQ((*travel)["previous"], nlohmann::json::array({FinalQuest()}));
    // The supply's quest only ever opens when the first supply shows: no level of the table reaches it.
    const nlohmann::json* supply = Row(quests, "id", "qs_09");
    ASSERT_NE(supply, nullptr);
    EXPECT_GT((*supply)["unlockLevel"].get<int>(), levels.back()["level"].get<int>());
    for (const auto& row : quests) {
        SCOPED_TRACE(row["id"].get<std::string>());
        EXPECT_EQ(row["mapId"], 1);
        EXPECT_GE(row["type"].get<int>(), 0);
        EXPECT_LE(row["type"].get<int>(), 7);
        for (const auto& previous : row["previous"])
            EXPECT_NE(Row(quests, "id", previous), nullptr) << previous;
    }
}

TEST_F(IslandOneContent, EveryDialogLineAndQuestTextIsShippedAndTranslated) {
    const nlohmann::json list = Sheet("Dialogs/DialogList.json");
    std::vector<std::string> dialogs = {"d_energy", "d_active"};
    for (const auto& row : quests)
        if (!row["dialogId"].get<std::string>().empty()) dialogs.push_back(row["dialogId"]);
    for (const auto& row : maps)
        if (row["mapId"] == 1) dialogs.push_back(row["dialogId"]);
    std::vector<std::string> missing;
    std::set<std::string> lines;
    for (const std::string& id : dialogs) {
        SCOPED_TRACE(id);
        EXPECT_NE(std::find(list.begin(), list.end(), id), list.end()) << "listed";
        const nlohmann::json dialog = Sheet("Dialogs/" + id + ".json");
        EXPECT_FALSE(dialog.empty());
        for (const auto& line : dialog) {
            EXPECT_GE(line["characterId"].get<int>(), 0);
            EXPECT_LE(line["characterId"].get<int>(), 5) << "a speaker the dialog popup knows";
            lines.insert(line["dialogTranslationKey"].get<std::string>());
        }
    }
    EXPECT_TRUE(lines.contains(DialogController::HAND_OVER_LINE));
    for (const std::string& key : lines)
        if (!GameUtils::ContainTranslateText(key)) missing.push_back(key);

    // A quest shows its own name, else the text made from its requirement's name.
    for (const auto& row : quests) {
        const std::string id = row["id"];
        if (GameUtils::ContainTranslateText("name_" + id)) continue;
        const std::string need = row["requirement"][0]["id"];
        if (!GameUtils::ContainTranslateText("name_" + need)) missing.push_back("name_" + need);
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

namespace {

class IslandOneScene : public testsupport::IslandFixture {};

bool Under(const engine::GameObject* object, const engine::GameObject* ancestor) {
    for (const engine::GameObject* at = object; at != nullptr; at = at->parent())
        if (at == ancestor) return true;
    return false;
}

} // namespace

TEST_F(IslandOneScene, EveryTutorialTheIslandNamesIsBuiltAndTheStoryLayersStandOutsideThePopupFade) {
    RunToIsland();
    ASSERT_NE(TutorialController::Instance(), nullptr);
    std::set<std::string> built;
    for (const TutorialHolder& holder : TutorialController::Instance()->tutorials) {
        EXPECT_TRUE(holder.holderObject.Get() != nullptr) << holder.id;
        built.insert(holder.id);
    }
    std::set<std::string> named = {"tt1_1", "tt1_1_2", "tt1_0", "tt_energy"};
    for (const auto& row : Sheet("Config/ConfigQuests_1"))
        for (const auto& id : row["tutorialId"])
            named.insert(id.get<std::string>());
    for (const std::string& id : named)
        EXPECT_TRUE(built.contains(id)) << id;

    // The curtain the dialogs wait behind, and the dialog and tutorial layers, which the popup layer's fade
    // must not hide.
    EXPECT_NE(CloudOpenScene::Instance(), nullptr);
    UIHolder* holder = UIHolder::Instance();
    ASSERT_NE(holder, nullptr);
    const engine::GameObject* faded =
        holder->canvasGroup.Get() != nullptr ? holder->canvasGroup.Get()->gameObject() : holder->gameObject();
    ASSERT_NE(DialogController::Instance(), nullptr);
    ASSERT_NE(DialogController::Instance()->Popup(), nullptr);
    EXPECT_FALSE(Under(DialogController::Instance()->Popup(), faded));
    for (const TutorialHolder& tutorial : TutorialController::Instance()->tutorials) {
        if (const engine::GameObject* object = tutorial.holderObject.Get()) {
            EXPECT_FALSE(Under(object, faded)) << tutorial.id;
        }
    }

    // Every speaker of the island's dialogs has a name and a picture per emotion.
    const auto& speakers = DialogController::Instance()->characterInfos;
    ASSERT_EQ(speakers.size(), 6u);
    for (const CharacterInfo& speaker : speakers) {
        EXPECT_FALSE(speaker.name.empty());
        for (const auto& sprite : speaker.sprites)
            EXPECT_TRUE(sprite != nullptr && !sprite->texture.empty()) << speaker.name;
    }
}

TEST_F(IslandOneContent, TheTradeBoatHasABatchAndASpareOfOrdersPerLevelAndItsRewardBoxes) {
    // A batch holds four orders of level 1, three of 2, two of 3 and one of 4; each level keeps a spare for
    // a swap. Level 5 fills all four cards once the boat's orders have grown.
    std::map<int, int> perLevel;
    std::set<std::string> ids;
    for (const auto& row : Sheet("Config/ConfigOrders")) {
        ++perLevel[row["level"].get<int>()];
        EXPECT_TRUE(ids.insert(row["id"].get<std::string>()).second) << row["id"] << " twice";
    }
    const std::map<int, int> needed = {{1, 5}, {2, 4}, {3, 3}, {4, 2}, {5, 4}};
    for (const auto& [level, count] : needed)
        EXPECT_GE(perLevel[level], count) << "orders of level " << level;
    const nlohmann::json rewards = Sheet("Config/ConfigOrderRewards");
    for (const char* box : {"os_1_4", "os_1_6", "os_1_8", "os_1_10"})
        EXPECT_NE(Row(rewards, "id", box), nullptr) << box;
}

TEST_F(IslandOneScene, EveryTutorialOfTheIslandRunsToItsEndByItsButtonsInTranslatedWords) {
    // A new player at the level the delivery tutorial comes at: the tutorials the island asks for by
    // itself run in between, and are walked the same way.
    tutorialsPlayed.clear();
    RunToIsland([](MapState&) { DataWrapperInfo::SetLevel(4); });
    TutorialController& tutorials = *TutorialController::Instance();
    std::vector<std::string> ids;
    for (const TutorialHolder& holder : tutorials.tutorials)
        ids.push_back(holder.id);
    std::set<std::string> walked;
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        tutorials.Show(id);
        for (int guard = 0; guard < 40 && !DataWrapperTutorialDialog::HasTutorialPlayed(id); ++guard) {
            engine.RunSeconds(0.6);
            const std::string active = tutorials.ActiveTutorial();
            if (active.empty()) continue;
            engine::GameObject* holder = nullptr;
            for (const TutorialHolder& entry : tutorials.tutorials)
                if (entry.id == active) holder = entry.holderObject.Get();
            ASSERT_NE(holder, nullptr);
            engine::GameObject* step = holder->GetComponent<engine::StateMachine>()->currentState();
            ASSERT_NE(step, nullptr) << active << " shows a step";
            for (const auto* text : step->GetComponentsInChildren<engine::Text>())
                EXPECT_FALSE(std::string(text->text).starts_with("tut_")) << "a raw key: " << text->text;
            int tapped = 0;
            for (auto* button : step->GetComponentsInChildren<engine::Button>())
                if (button->gameObject()->name() == "TutorialNext") ++tapped, button->onClick.Invoke();
            ASSERT_EQ(tapped, 1) << active << " shows its button";
            walked.insert(active);
            engine.RunFrames(2);
        }
        EXPECT_TRUE(DataWrapperTutorialDialog::HasTutorialPlayed(id)) << "finished by its buttons";
        EXPECT_TRUE(walked.contains(id));
    }
    engine.RunSeconds(0.6);
    EXPECT_EQ(tutorials.ActiveTutorial(), "");
}

TEST_F(IslandOneScene, TheDailyQuestCatalogueGivesEveryDrawingGroupAKindAtTheLevelDailyQuestsOpen) {
    // Daily quests open with level 5: each of groups 1 to 4 has a kind unlocked there and group 5 has a kind
    // at all, else a day's draw would come up short; every kind has its row in the daily sheet.
    RunToIsland([](MapState&) { DataWrapperInfo::SetLevel(5); });
    const DailyQuestKinds kinds = DailyQuestCatalogue::LoadShipped();
    ASSERT_FALSE(kinds.empty());
    const nlohmann::json sheet = Sheet("Config/ConfigDailyQuests");
    std::map<int, int> unlocked;
    std::map<int, int> all;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind->id);
        ++all[kind->groupId];
        if (kind->IsUnlock()) ++unlocked[kind->groupId];
        const nlohmann::json* row = Row(sheet, "id", kind->id);
        ASSERT_NE(row, nullptr) << "a row in the daily sheet";
        EXPECT_GT((*row)["requirement"].get<int>(), 0);
        EXPECT_TRUE(GameUtils::ContainTranslateText("des_" + kind->id)) << "its description";
    }
    for (int group = 1; group <= 4; ++group)
        EXPECT_GE(unlocked[group], 1) << "group " << group;
    EXPECT_GE(all[5], 1) << "group 5";
}
