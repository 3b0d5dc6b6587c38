// Fixed ids, advertisement placement names, scene names, timings, layer names and special ids.
#pragma once

#include "BuildSettings.h"

#include <string>

namespace game::Constants {

namespace ID {
// Gives shared names to the string ids, placement names, scene names, layer names and timings used
// as lookup keys elsewhere. The groups are nested namespaces, and the one function builds a map's
// scene name from its number. As inline variables the constants are one object for the whole
// program, even though many sources include this header. The strings are built as the program
// starts, while the integer timings are compile-time constants and can be used in constant
// expressions.
inline const std::string ENERGY_ID = "ss_000";
inline const std::string GEM_ID = "ss_001";
inline const std::string AD_ID = "ss_002";
inline const std::string COIN_ID = "ss_003";
inline const std::string GIFT_ID = "ss_004";
// Outside the run ss_000 to ss_004, so a loop over consecutive numbers would not reach it.
inline const std::string EXP_ID = "ss_999";
inline const std::string FARM_ID = "b_01";
inline const std::string MAIN_HOUSE_ID = "b_02";
inline const std::string STORAGE_HOUSE_ID = "b_03";
// The building numbers have gaps (b_03 is followed by b_07 here), so an id cannot be worked out
// from its position in this list.
inline const std::string KILN_ID = "b_07";
inline const std::string GRILLER_ID = "b_09";
inline const std::string TABLE_ID = "b_10";
inline const std::string POOL_ID = "b_11";
inline const std::string EXTRA_HOUSE_ID = "b_15";
inline const std::string SUB_STORAGE_ID = "b_16";
inline const std::string SALVAGE_ID = "b_17";
inline const std::string TEMPLE_ID = "b_2"; // not "b_02": the temple has its own id form
inline const std::string GEM_ADS_MINERAL = "r_006";
inline const std::string LOOT_RESOURCE = "r_010";
inline const std::string LOOT_CROP = "r_011";
inline const std::string SUPPLY_MANUAL = "r_012";
inline const std::string QUEST_RANDOM_ID = "q0_00";
inline const std::string HIDDEN_QUEST_ID = "hidden_quest";
} // namespace ID

namespace AdsName {
inline const std::string PEARL_GEM = "pearl_gem";
inline const std::string ENERGY = "energy";
inline const std::string REDUCE_TIME = "reduce_time";
inline const std::string COOKING_TIME = "cooking_time";
inline const std::string RELAX = "relax";
// The text differs from the constant's name, as it does for REMOVE_AD; search for both when
// tracing a placement.
inline const std::string ADFULL = "ad_interstitial";
inline const std::string FREE_BUY_ENERGY = "free_buy_energy";
inline const std::string REMOVE_AD = "remove_adsfull";
inline const std::string PIRATE_WHEEL = "pirate_wheel";
inline const std::string REFRESH_ORDER = "refresh_order";
inline const std::string WISHING_TREE = "wishing_tree";
} // namespace AdsName

namespace SceneName {
// Upper case here but mixed case in SPLASH: comparing strings is case-sensitive, so the spelling
// must stay exact.
inline const std::string LOADING = "LOADING";
inline const std::string SPLASH = "Splash";
// Plain decimal without padding: 3 gives "MAP_3", not "MAP_03". The number is not checked, so -1
// gives "MAP_-1".
inline std::string GetMapName(int mapId) {
    return "MAP_" + std::to_string(mapId);
}
} // namespace SceneName

namespace Value {
// Two minutes a unit, so 30 units take 30 * 120 = 3600 seconds, one hour.
inline constexpr int ENERGY_REFILL_TIME = 120;         // seconds per energy unit
inline constexpr int ORDER_RESET_TIME = 1800;          // seconds
// 6 * 3600, six hours; the harvest cooldown below is ten minutes.
inline constexpr int ENERGY_BUILDING_COOLDOWN = 21600; // seconds
inline constexpr int HARVEST_BUILDING_COOLDOWN = 600;  // seconds
} // namespace Value

namespace ObjectName {
inline const std::string ITEM_PROP = "ItemProp";
} // namespace ObjectName

namespace SortingLayerName {
inline const std::string FOREGROUND = "Foreground";
inline const std::string MIDGROUND = "Midground";
inline const std::string BACKGROUND = "Background";
inline const std::string UI = "UI";
} // namespace SortingLayerName

namespace SpecialID {
inline const std::string TUTORIAL_NEW_GAME = "tt1_0";
inline const std::string TUTORIAL_ENERGY = "tt_energy";
// Quest ids come in several forms (q_2_12, q3_01, qs_09), so compare them whole instead of parsing
// them.
inline const std::string QUEST_TEMPLE = "q_2_12";
inline const std::string QUEST_KILN = "q3_01";
inline const std::string QUEST_SUPPLY = "qs_09";
inline const std::string QUEST_GRAYSON = "qs_nhanvatma";
inline const std::string DIAGLOG_ENERGY = "d_energy";
inline const std::string DIAGLOG_ACTIVE_UPGRADE = "d_active";
inline const std::string DIALOG_FRANKLIN = "ds_nhanvatma";
} // namespace SpecialID

namespace Rate {
inline const std::string RATE_US = "rate_us";
inline const std::string RATE_LOW = "rate_low";
inline const std::string FEEDBACK = "feedback";
} // namespace Rate

namespace Link {
// Build settings: the publisher's pages.
inline const std::string PRIVACY_POLICY = buildsettings::PRIVACY_POLICY_URL;
inline const std::string TERM_SERVICE = buildsettings::TERMS_URL;
} // namespace Link

} // namespace game::Constants
