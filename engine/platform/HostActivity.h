// The host activity port: static methods of the app's host class, called by name with a
// JNI-style signature. A method the host lacks is skipped silently (nullopt / false).
#pragma once

#include <optional>
#include <string>

namespace engine {

class HostActivity {
  public:
    virtual ~HostActivity() = default;
    // Signature "()Ljava/lang/String;".
    virtual std::optional<std::string> callStaticString(const std::string& method) = 0;
    // Signature "(I)V". Returns whether the method was found and called.
    virtual bool callStaticVoidInt(const std::string& method, int argument) = 0;
};

// Our own host for desktop and headless runs: answers getUniqueID, traces every call as a
// "host" event and remembers which ad slots are shown (the desktop draws placeholders).
class RecordingHostActivity : public HostActivity {
  public:
    std::optional<std::string> callStaticString(const std::string& method) override;
    bool callStaticVoidInt(const std::string& method, int argument) override;

    bool isShown(int slot) const { return slot >= 0 && slot < 4 && shown_[slot]; }
    void hide(int slot) {
        if (slot >= 0 && slot < 4) shown_[slot] = false;
    }

  private:
    bool shown_[4] = {};
};

}  // namespace engine
