// Arbitrary bytes as a layout file: the node tree and the timeline are built and played.
#include <cstdlib>
#include <string>

#include "FuzzBodies.h"

namespace {
std::string g_folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](std::string_view) {});
    const char* dir = std::getenv("BK_FUZZ_DIR");
    g_folder = dir && *dir ? dir : "";
    if (g_folder.empty()) {
        char made[] = "/tmp/bk_fuzz_XXXXXX";
        if (!::mkdtemp(made)) std::abort();
        g_folder = made;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::layoutFile({reinterpret_cast<const char*>(data), size}, g_folder);
    return 0;
}
