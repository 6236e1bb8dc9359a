// The design area's fit, shared by the window and the page: whole, shape kept, centred on
// whole pixels; a point of the output and its design point map back and forth.
#include <gtest/gtest.h>

#include "engine/director/Viewport.h"

using engine::Size;
using engine::Vec2;
using engine::Viewport;

namespace {

struct FitCase {
    const char* name;
    float outW, outH;
    bool stretch;
    Viewport want;  // x, y, width, height
};

class Fit : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fit, PlacesTheDesignArea) {
    const FitCase& c = GetParam();
    const Viewport v = Viewport::fit({960.f, 640.f}, c.outW, c.outH, c.stretch);
    EXPECT_FLOAT_EQ(v.x, c.want.x);
    EXPECT_FLOAT_EQ(v.y, c.want.y);
    EXPECT_FLOAT_EQ(v.width, c.want.width);
    EXPECT_FLOAT_EQ(v.height, c.want.height);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, Fit,
    ::testing::Values(FitCase{"same", 960.f, 640.f, false, {0.f, 0.f, 960.f, 640.f}},
                      FitCase{"twice", 1920.f, 1280.f, false, {0.f, 0.f, 1920.f, 1280.f}},
                      // A phone held sideways at twice its pixels: borders left and right.
                      FitCase{"wide", 1560.f, 720.f, false, {240.f, 0.f, 1080.f, 720.f}},
                      FitCase{"tall", 640.f, 960.f, false, {0.f, 266.f, 640.f, 427.f}},
                      // An odd border splits with the extra pixel on the far side.
                      FitCase{"odd border", 963.f, 640.f, false, {1.f, 0.f, 960.f, 640.f}},
                      FitCase{"stretched", 1560.f, 720.f, true, {0.f, 0.f, 1560.f, 720.f}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(Viewport, OutputAndDesignPointsMapBackAndForth) {
    const Viewport v = Viewport::fit({960.f, 640.f}, 1560.f, 720.f);
    for (const Vec2 design : {Vec2{0.f, 0.f}, Vec2{960.f, 640.f}, Vec2{480.f, 170.f}}) {
        const Vec2 out = v.toOutput().apply(design);
        const Vec2 back = v.toDesign(out);
        EXPECT_NEAR(back.x, design.x, 1e-3f);
        EXPECT_NEAR(back.y, design.y, 1e-3f);
    }
    // The design's bottom left is the output's lower left corner of the area (y runs down).
    const Vec2 corner = v.toOutput().apply({0.f, 0.f});
    EXPECT_FLOAT_EQ(corner.x, 240.f);
    EXPECT_FLOAT_EQ(corner.y, 720.f);
    EXPECT_TRUE(v.contains({240.f, 0.f}));
    EXPECT_FALSE(v.contains({239.f, 360.f})) << "the left border";
    EXPECT_FALSE(v.contains({1320.f, 360.f})) << "the right border";
}

}  // namespace
