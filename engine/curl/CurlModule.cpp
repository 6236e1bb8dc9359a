/*
 * Publishes the network installer in a constant table, returned by an exported function whose C
 * linkage keeps its name unmangled.
 */
#include "engine/curl/CurlModule.h"

#include "engine/curl/CurlClients.h"

namespace engine {
namespace {

constexpr CurlModuleTable kTable = {kCurlModuleVersion, sizeof(CurlModuleTable),
                                    &installCurlNetwork};

}  // namespace
}  // namespace engine

extern "C" __attribute__((visibility("default"))) const engine::CurlModuleTable*
brightkeep_curl_module() {
    return &engine::kTable;
}
