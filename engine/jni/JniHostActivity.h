// The host activity port over JNI: the static methods of the app's Java host class, looked
// up on every call and called on the calling thread, leaving no exception or reference behind.
#pragma once

#include <jni.h>

#include <optional>
#include <string>

#include "engine/platform/HostActivity.h"

namespace engine {

class JniHostActivity : public HostActivity {
  public:
    // classPath names the host class in JNI form ("org/example/Host"; dots are accepted too);
    // it is a setting of the app's packaging. The VM must outlive this object.
    JniHostActivity(JavaVM* vm, std::string classPath);

    // A calling thread unknown to the VM is attached for the call and detached when it ends.
    // A missing class or method, or an exception thrown by the host, is cleared and gives
    // nullopt; a null string gives nullopt too. The Java string arrives as UTF-8.
    std::optional<std::string> callStaticString(const std::string& method) override;
    // True when the method was found and called, even if it threw (the exception is cleared).
    bool callStaticVoidInt(const std::string& method, int argument) override;

    const std::string& classPath() const { return classPath_; }

  private:
    JNIEnv* envForThisThread() const;

    JavaVM* vm_;
    std::string classPath_;
};

}  // namespace engine
