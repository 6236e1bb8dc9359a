// Every stage of every room has its task line: each row of a room's tables (tool, family of
// things, press) and its decoration screen name a spoken line of that room, which the pack
// holds, which SDL_mixer decodes, which is heard (not silence), short enough to say while the
// child waits (under 8 s), and which the mixer keeps on its voice layer.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "base/Music.h"
#include "engine/platform/AudioMix.h"
#include "levels/Levels.h"

namespace fs = std::filesystem;

namespace {

// Each row of the room's tables, named for the failure message, with its line.
std::vector<std::pair<std::string, std::string>> linesOf(const LevelSpec& L) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (std::size_t i = 0; i < L.tools.size(); ++i)
        rows.emplace_back("tool " + std::to_string(i) + " " + L.tools[i].node, L.tools[i].taskLine);
    for (std::size_t i = 0; i < L.families.size(); ++i)
        rows.emplace_back("family " + std::to_string(i) + " " + L.families[i].items.front(),
                          L.families[i].taskLine);
    for (std::size_t i = 0; i < L.presses.size(); ++i)
        rows.emplace_back("press " + std::to_string(i) + " " + L.presses[i].node,
                          L.presses[i].taskLine);
    rows.emplace_back("the decoration screen", L.decoration.taskLine);
    return rows;
}

class TaskLines : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
        engine::mix::setVoiceFiles({std::begin(kVoiceFiles), std::end(kVoiceFiles)});
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
};

TEST_F(TaskLines, EveryStageOfEveryRoomSaysItsOwnTaskInAShortHeardLine) {
    const auto contract =
        nlohmann::json::parse(std::ifstream(BK_SOURCE_DIR "/tools/assets/contract.json"));
    std::set<std::string> played;
    for (const auto& n : contract["sounds"]) played.insert(n.get<std::string>());
    std::set<std::string> seen;
    for (int room = 1; room <= levelCount(); ++room) {
        const LevelSpec tables = levelTables(room);
        const std::string own = "sounds/level" + std::to_string(room) + "/speaking/";
        for (const auto& [row, line] : linesOf(tables)) {
            SCOPED_TRACE("room " + std::to_string(room) + ", " + row + ": " + line);
            ASSERT_FALSE(line.empty()) << "no task line";
            EXPECT_EQ(line.rfind(own, 0), 0u) << "not one of the room's own lines";
            EXPECT_TRUE(played.count(line)) << "not in contract.json";
            EXPECT_EQ(engine::mix::layerOfEffect(line), engine::mix::Layer::Voice);
            const fs::path file = fs::path(BK_SOURCE_DIR "/assets") / line;
            ASSERT_TRUE(fs::is_regular_file(file)) << file << " is missing";
            Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
            ASSERT_NE(chunk, nullptr) << Mix_GetError();
            const auto* s = reinterpret_cast<const std::int16_t*>(chunk->abuf);
            const std::size_t n = chunk->alen / 2;
            int peak = 0;
            std::size_t heard = 0;  // samples above a whisper
            for (std::size_t i = 0; i < n; ++i) {
                peak = std::max(peak, std::abs(int(s[i])));
                heard += std::abs(int(s[i])) > 1000;
            }
            const double seconds = double(n) / 22050.0;
            EXPECT_GT(seconds, 0.4);
            EXPECT_LT(seconds, 8.0);
            EXPECT_GT(peak, 8000) << "too quiet to hear";
            EXPECT_GT(double(heard) / double(n), 0.1) << "mostly silence";
            EXPECT_TRUE(seen.insert(line).second) << "said for two stages";
            Mix_FreeChunk(chunk);
        }
    }
}

}  // namespace
