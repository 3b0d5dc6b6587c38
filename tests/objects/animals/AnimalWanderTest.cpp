// The order in which a wandering animal tries its targets around the home cell.
#include "objects/animals/Animal.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace game;

namespace {

TEST(AnimalWander, TargetsAtOrPastTheDrawnOffsetsComeFirstThenTheNearerOnesDownToHome) {
    const std::vector<engine::Vector2Int> five = Animal::WanderOffsets(5, 5);
    ASSERT_EQ(five.size(), 26u);
    EXPECT_EQ(five.front(), engine::Vector2Int(5, 5));
    EXPECT_EQ(five[1], engine::Vector2Int(4, 4));
    EXPECT_EQ(five[2], engine::Vector2Int(4, 3));
    EXPECT_EQ(five.back(), engine::Vector2Int(0, 0));
    // One coordinate at the drawn offset or past it and the other below: never tried.
    for (const engine::Vector2Int never :
         {engine::Vector2Int(5, 4), engine::Vector2Int(4, 5), engine::Vector2Int(5, 0)})
        EXPECT_EQ(std::count(five.begin(), five.end(), never), 0) << never.x << "," << never.y;

    const std::vector<engine::Vector2Int> three = Animal::WanderOffsets(3, 4);
    // i from 3 to 5 with j from 4 to 5, then i from 2 down to 0 with j from 3 down to 0.
    ASSERT_EQ(three.size(), 3u * 2u + 3u * 4u);
    EXPECT_EQ(three[0], engine::Vector2Int(3, 4));
    EXPECT_EQ(three[1], engine::Vector2Int(3, 5));
    EXPECT_EQ(three[5], engine::Vector2Int(5, 5));
    EXPECT_EQ(three[6], engine::Vector2Int(2, 3));
    EXPECT_EQ(three.back(), engine::Vector2Int(0, 0));
}

} // namespace
