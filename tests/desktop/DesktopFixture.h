// A clean engine for each desktop test, with its own temporary asset and writable folders.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/assets/FileUtils.h"
#include "support/EngineFixture.h"

namespace test {

class DesktopTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name =
            std::string("bk_desktop_") + info->test_suite_name() + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        // A folder of its own even while another build runs the same test at the same time.
        std::string pattern =
            (std::filesystem::temp_directory_path() / (name + "_XXXXXX")).string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "cannot make a folder like " << pattern;
        dir_ = pattern;
        std::filesystem::create_directories(dir_ / "assets");
        auto& files = engine::FileUtils::instance();
        files.clearSearchPaths();
        files.setAssetRoot((dir_ / "assets").string());
        files.setWritablePath((dir_ / "files").string());
    }
    void TearDown() override {
        EngineTest::TearDown();
        std::filesystem::remove_all(dir_);
    }
    std::string assetPath(const std::string& name) const {
        return (dir_ / "assets" / name).string();
    }
    std::string writable(const std::string& name) const { return (dir_ / "files" / name).string(); }
    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path dir_;
};

}  // namespace test
