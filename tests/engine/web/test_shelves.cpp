// The page's shared textures: every picture gets a place of its own inside one texture, none
// overlapping another, and a texture is left only when it is full.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/web/Shelves.h"

using engine::web::Shelves;

namespace {

struct Box {
    int w, h;
};

struct Placed {
    Shelves::Spot spot;
    Box box;
};

bool overlap(const Placed& a, const Placed& b) {
    if (a.spot.page != b.spot.page) return false;
    return a.spot.x < b.spot.x + b.box.w && b.spot.x < a.spot.x + a.box.w &&
           a.spot.y < b.spot.y + b.box.h && b.spot.y < a.spot.y + a.box.h;
}

std::vector<Placed> placeAll(Shelves& shelves, const std::vector<Box>& boxes) {
    std::vector<Placed> placed;
    for (const Box& b : boxes) {
        const auto spot = shelves.place(b.w, b.h);
        EXPECT_TRUE(spot) << b.w << " x " << b.h;
        if (spot) placed.push_back({*spot, b});
    }
    return placed;
}

struct Case {
    const char* name;
    std::vector<Box> boxes;
    int pages;  // textures needed
};

class ShelvesCase : public ::testing::TestWithParam<Case> {};

TEST_P(ShelvesCase, EveryBoxInsideItsTextureAndApartFromTheOthers) {
    const Case& c = GetParam();
    Shelves shelves(64);
    const auto placed = placeAll(shelves, c.boxes);
    ASSERT_EQ(placed.size(), c.boxes.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        EXPECT_GE(p.spot.x, 0);
        EXPECT_GE(p.spot.y, 0);
        EXPECT_LE(p.spot.x + p.box.w, 64) << "box " << i;
        EXPECT_LE(p.spot.y + p.box.h, 64) << "box " << i;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(overlap(p, placed[j])) << "boxes " << j << " and " << i;
    }
    EXPECT_EQ(shelves.pages(), c.pages);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, ShelvesCase,
    ::testing::Values(
        Case{"one row", {{20, 10}, {20, 30}, {24, 5}}, 1},
        // The row's tallest box sets where the next row starts, not the last box.
        Case{"a tall box then a short one", {{30, 40}, {30, 4}, {10, 20}}, 1},
        Case{"exactly a texture", {{64, 64}, {1, 1}}, 2},
        Case{"rows to the bottom, then a new texture", {{40, 30}, {40, 30}, {40, 30}}, 2},
        // A box that needs a new row but is too tall for what is left below opens a new
        // texture.
        Case{"too tall for the rows left", {{60, 50}, {10, 20}}, 2},
        // Room to the right of a tall box is used, whatever its height.
        Case{"beside a tall box", {{10, 50}, {10, 20}}, 1}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Shelves, ManyPicturesOfMixedSizesNeverOverlap) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> side(1, 300);
    std::vector<Box> boxes;
    for (int i = 0; i < 400; ++i) boxes.push_back({side(random), side(random)});
    Shelves shelves(1024);
    const auto placed = placeAll(shelves, boxes);
    ASSERT_EQ(placed.size(), boxes.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        EXPECT_LE(placed[i].spot.x + placed[i].box.w, 1024);
        EXPECT_LE(placed[i].spot.y + placed[i].box.h, 1024);
        for (std::size_t j = 0; j < i; ++j)
            ASSERT_FALSE(overlap(placed[i], placed[j])) << j << ", " << i;
    }
}

TEST(Shelves, RefusesWhatNoTextureHolds) {
    Shelves shelves(64);
    for (const Box b : {Box{65, 1}, Box{1, 65}, Box{0, 5}, Box{5, 0}, Box{-1, 5}})
        EXPECT_FALSE(shelves.place(b.w, b.h)) << b.w << " x " << b.h;
    EXPECT_EQ(shelves.pages(), 0) << "a refused box makes no texture";
    ASSERT_TRUE(shelves.place(8, 8));
    shelves.clear();
    const auto again = shelves.place(8, 8);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->page, 0);
    EXPECT_EQ(again->x, 0) << "a cleared set starts over";
}

}  // namespace
