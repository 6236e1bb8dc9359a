// The libcurl network as a module of its own (brightkeep-curl.so beside the program), loaded
// only when a feed host is given: libcurl and the thirty libraries behind it stay out of every
// other run. The one C entry point hands out its installer.
#pragma once

#include <cstddef>

#include "engine/platform/Platform.h"

namespace engine {

// Raised whenever the table changes; the program refuses a module built for another.
inline constexpr int kCurlModuleVersion = 1;

struct CurlModuleTable {
    int version;
    std::size_t size;                     // sizeof(CurlModuleTable) where the module was built
    void (*install)(Platform& platform);  // installCurlNetwork
};

}  // namespace engine

extern "C" const engine::CurlModuleTable* brightkeep_curl_module();
