// The crop's stage over its growing time and the catalogue that turns crop ids into picture addresses.
#include "engine/base/Log.h"
#include "objects/farms/Farm.h"
#include "objects/farms/PlantCatalogue.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Checks two lookups of the farm code: the growth stage for an elapsed and a total time, and the
// catalogue's translation of a crop id into a sprite address. The stage is tested as a table of
// times. The catalogue test registers one crop first, because an unregistered id is answered with
// an empty string and a logged error.
TEST(CropStage, StageOneFromHalfTheTimeAndRipeAtTheEnd) {
    struct Case {
        int64_t elapsed;
        int64_t total;
        int stage;
    };
    // harvestTime 1 (60 s), an odd total (half rounds down) and 0 (ripe at once).
    const Case cases[] = {{0, 60, 0},  {29, 60, 0}, {30, 60, 1}, {59, 60, 1}, {60, 60, 2}, {600, 60, 2},
                          {-5, 60, 0}, {30, 61, 1}, {29, 61, 0}, {61, 61, 2}, {0, 0, 2}};
    // With a total of 0 both limits are met at once and ripe must win: 0 of 0 expects 2, not 1. A
    // negative elapsed time stays at stage 0.
    for (const Case& c : cases)
        EXPECT_EQ(Farm::StageAt(c.elapsed, c.total), c.stage) << c.elapsed << " of " << c.total;
}

TEST(PlantCatalogue, OnlyRegisteredCropsBecomeAddressesAndTheRestAreRefusedWithAnError) {
    engine::LogCapture log;
    PlantCatalogue::Register("p_test");
    EXPECT_EQ(PlantCatalogue::StageAddress("p_test", 0), "Map_1_Foreground.png[p_test-p_test_0]");
    EXPECT_EQ(PlantCatalogue::StageAddress("p_test", 2), "Map_1_Foreground.png[p_test-p_test_2]");
    EXPECT_EQ(PlantCatalogue::SeedlingSpriteId("p_test"), "p_test_0");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    for (const char* saved : {"../../Icons/ss_001", "p_01]x[", "", "p_unknown"}) {
        log.Clear();
        EXPECT_EQ(PlantCatalogue::StageAddress(saved, 0), "") << saved;
        EXPECT_EQ(PlantCatalogue::SeedlingSpriteId(saved), "") << saved;
        // Two errors for each id, one from StageAddress and one from SeedlingSpriteId; the clear
        // at the top of the round keeps earlier ids out of the count.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 2) << saved;
    }
    // Being registered is not enough: stages end at 2, so 3 gives no address.
    EXPECT_EQ(PlantCatalogue::StageAddress("p_test", 3), "");
}

} // namespace
