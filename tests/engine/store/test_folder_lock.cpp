// The data folder's lock: one holder at a time, free again once the holder is gone.
#include "engine/store/FolderLock.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "support/TempFolder.h"

using engine::FolderLock;

namespace {

TEST(FolderLock, OneHolderAtATimeAndFreeOnceItIsGone) {
    test::TempFolder dir("bk-lock");
    const std::string folder = dir.file("data");  // made by the lock when missing
    {
        FolderLock first(folder);
        EXPECT_EQ(first.state(), FolderLock::State::Held);
        EXPECT_EQ(first.path(), folder + "/instance.lock");
        FolderLock second(folder);
        EXPECT_EQ(second.state(), FolderLock::State::InUse);
        EXPECT_TRUE(second.error().empty());
    }
    FolderLock again(folder);
    EXPECT_EQ(again.state(), FolderLock::State::Held);
}

TEST(FolderLock, AFolderThatCannotHoldALockFileIsUnavailableNotInUse) {
    test::TempFolder dir("bk-lock");
    const std::string notAFolder = dir.file("file");
    std::FILE* f = std::fopen(notAFolder.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    FolderLock lock(notAFolder);
    EXPECT_EQ(lock.state(), FolderLock::State::Unavailable);
    EXPECT_FALSE(lock.error().empty());
}

}  // namespace
