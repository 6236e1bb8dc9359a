// The ways a store's folder stops taking writes, shared by the store tests' children.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>

namespace test {

// The folder and its files readable by everyone, writable by no one.
inline void makeReadOnly(const std::filesystem::path& dir) {
    using P = std::filesystem::perms;
    const P read = P::owner_read | P::group_read | P::others_read;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        std::filesystem::permissions(entry.path(), read);
    std::filesystem::permissions(dir, read | P::owner_exec | P::group_exec | P::others_exec);
}

// Root writes anywhere: a child that must be refused becomes nobody. False when it cannot.
inline bool dropRootRights() {
    return geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0);
}

// What makeReadOnly took, given back to the test so it can read and remove the folder.
inline void makeWritableAgain(const std::filesystem::path& dir) {
    using P = std::filesystem::perms;
    std::filesystem::permissions(dir, P::owner_all);
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        std::filesystem::permissions(entry.path(), P::owner_read | P::owner_write);
}

// No file of this process may grow, as on a full disk; the soft limit only, so it can be lifted.
inline bool stopFileGrowth() {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    limit.rlim_cur = 0;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

inline bool allowFileGrowth() {
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    limit.rlim_cur = limit.rlim_max;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

}  // namespace test
