// The camera's picture in level 4 shows the room without the controls the camera hides: in the
// whole box of each (home, camera, next, the sound switch) it is the very screen the same frame
// gives when those controls wear see-through pictures, and so is the rest of it.
#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "runner/GameRun.h"
#include "support/PackOverlay.h"
#include "support/RgbPicture.h"

namespace {

constexpr int kWidth = 960, kHeight = 640;
constexpr const char* kHidden[] = {"home", "camera", "next", "soundSwitch"};
// The pictures those controls wear in level 4 (the sound switch either way).
constexpr const char* kPictures[] = {"misc/home.png", "misc/camera.png", "misc/next.png",
                                     "misc/soundOn.png", "misc/soundOff.png"};

constexpr const char* kScript = R"(wait 7
tap @playBtn
wait 3.5
tap @select4
wait 6
dump home
dump camera
dump next
dump soundSwitch
screenshot SHOTS/before.png
down @camera
up 928 200
wait 1
)";

using Picture = test::RgbPicture;

// A node's world box as picture rows and columns (the picture's y runs down), clamped.
struct Area {
    int x0, y0, x1, y1;  // x1, y1 past the end
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

Area areaOf(const nlohmann::json& box) {
    const auto clampX = [](double v) { return std::clamp(static_cast<int>(v), 0, kWidth); };
    const auto clampY = [](double v) { return std::clamp(static_cast<int>(v), 0, kHeight); };
    return {clampX(std::floor(box[0].get<double>())),
            clampY(kHeight - std::ceil(box[3].get<double>())),
            clampX(std::ceil(box[2].get<double>())),
            clampY(kHeight - std::floor(box[1].get<double>()))};
}

// Pixels of `area` where the two pictures differ.
int differing(const Picture& a, const Picture& b, const Area& area) {
    int n = 0;
    for (int y = area.y0; y < area.y1; ++y)
        for (int x = area.x0; x < area.x1; ++x) n += a.at(x, y) != b.at(x, y);
    return n;
}

std::string seeThroughPng(int w, int h) {
    std::string bytes;
    const std::vector<unsigned char> clear(static_cast<std::size_t>(w) * h * 4, 0);
    stbi_write_png_to_func(
        [](void* out, void* data, int size) {
            static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
        },
        &bytes, w, h, 4, clear.data(), w * 4);
    return bytes;
}

struct CameraRun {
    test::DataFolder data;
    test::GameRun run;
    explicit CameraRun(const std::string& extraArgs) {
        const std::string script =
            std::regex_replace(std::string(kScript), std::regex("SHOTS"), data.path());
        run = test::runGame(script, data.path(), extraArgs);
    }
    Picture before() const { return test::readRgbPicture(data.path() + "/before.png"); }
    Picture gallery() const {
        return test::readRgbPicture(data.path() + "/files/GalleryImageName.png");
    }
};

TEST(CameraPicture, LeavesOutEveryControlItHidesInItsWholeBox) {
    // The same run, once as it ships and once with the controls' pictures see-through.
    std::vector<std::unique_ptr<test::PackOverlay>> overlays;
    std::string pack = std::string(BK_SOURCE_DIR) + "/assets";
    for (const char* file : kPictures) {
        int w = 0, h = 0, c = 0;
        ASSERT_TRUE(stbi_info((pack + "/" + file).c_str(), &w, &h, &c)) << file;
        overlays.push_back(std::make_unique<test::PackOverlay>(pack, file, seeThroughPng(w, h)));
        pack = overlays.back()->root();
    }
    const CameraRun shipped("");
    const CameraRun bare("--assets " + pack);
    test::expectClean(shipped.run);
    ASSERT_EQ(bare.run.status, 0);
    ASSERT_FALSE(shipped.run.first("capture", {{"file", "GalleryImageName.png"}}).is_null());

    const Picture shot = shipped.gallery(), reference = bare.gallery();
    const Picture withControls = shipped.before(), withoutControls = bare.before();
    for (const Picture* p : {&shot, &reference, &withControls, &withoutControls}) {
        ASSERT_EQ(p->width, kWidth);
        ASSERT_EQ(p->height, kHeight);
    }

    int seen = 0;
    for (const char* name : kHidden) {
        SCOPED_TRACE(name);
        const auto dumps = test::nodeDumps(shipped.run, name);
        ASSERT_EQ(dumps.size(), 1u);
        ASSERT_TRUE(dumps[0]["found"].get<bool>());
        const Area area = areaOf(dumps[0]["box"]);
        // Level 4's next button stands at scale 0: no box, nothing to see or hide.
        if (area.empty()) continue;
        ++seen;
        EXPECT_GT(differing(withControls, withoutControls, area), 0)
            << "the control is not in its box before the picture, so its box shows nothing";
        EXPECT_EQ(differing(shot, reference, area), 0) << "the control is in the camera's picture";
    }
    EXPECT_EQ(seen, 3) << "home, the camera and the sound switch stand in the column";
    EXPECT_EQ(differing(shot, reference, {0, 0, kWidth, kHeight}), 0)
        << "the room in the picture is not the room of that frame";
}

}  // namespace
