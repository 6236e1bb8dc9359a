/*
 * Answers host calls by comparing the method name and traces each one first, so unknown names show
 * up in the trace too.
 */
#include "engine/platform/HostActivity.h"

#include "engine/core/Trace.h"

namespace engine {

std::optional<std::string> RecordingHostActivity::callStaticString(const std::string& method) {
    trace::emit("host", {{"call", method}});
    if (method == "getUniqueID") return std::string("desktop-host");
    return std::nullopt;
}

bool RecordingHostActivity::callStaticVoidInt(const std::string& method, int argument) {
    trace::emit("host", {{"call", method}, {"slot", argument}});
    // Must come before the writes below, which index the four-entry shown_ directly.
    if (argument < 0 || argument >= 4) return true;
    if (method == "showAd") shown_[argument] = true;
    if (method == "hideAd") shown_[argument] = false;
    // "loadAd" counts as found although it changes no slot.
    return method == "loadAd" || method == "showAd" || method == "hideAd";
}

}  // namespace engine
