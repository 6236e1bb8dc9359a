// Arbitrary bytes as a runner script, parsed and played against a small stage.
#include "FuzzBodies.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::script({reinterpret_cast<const char*>(data), size});
    return 0;
}
