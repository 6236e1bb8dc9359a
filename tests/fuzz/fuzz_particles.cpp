// Arbitrary bytes as a particle file: read, then emitted for a second within the bounds.
#include "FuzzBodies.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::particleFile({reinterpret_cast<const char*>(data), size});
    return 0;
}
