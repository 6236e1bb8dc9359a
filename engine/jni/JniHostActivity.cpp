// JNI calls into the host class. The bridge is called once per ad request, so each call looks
// the class and method up afresh rather than holding global references across the app's life.
#include "engine/jni/JniHostActivity.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace engine {

namespace {

// Detaches, when its thread ends, a thread this bridge attached: a thread left attached keeps
// the VM from shutting down and pins its Java Thread object.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread t_attached;

// A local reference released when the call is done: the host thread may never return to
// Java, so nothing would free it otherwise.
template <typename T>
class LocalRef {
  public:
    LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    ~LocalRef() {
        if (ref_) env_->DeleteLocalRef(ref_);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;

    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

  private:
    JNIEnv* env_;
    T ref_;
};

// Clears a pending exception; returns whether there was one.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

jclass findClass(JNIEnv* env, const std::string& classPath) {
    jclass cls = env->FindClass(classPath.c_str());
    if (clearException(env)) return nullptr;
    return cls;
}

jmethodID findStaticMethod(JNIEnv* env, jclass cls, const std::string& name,
                           const char* signature) {
    jmethodID id = env->GetStaticMethodID(cls, name.c_str(), signature);
    if (clearException(env)) return nullptr;
    return id;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// JNI's own UTF-8 form is "modified" (NUL and characters beyond the BMP come out differently),
// so the UTF-16 units are converted here. A lone surrogate becomes U+FFFD.
std::string utf8FromUtf16(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

std::optional<std::string> toUtf8(JNIEnv* env, jstring s) {
    const jsize length = env->GetStringLength(s);
    if (clearException(env)) return std::nullopt;
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    static_assert(sizeof(jchar) == sizeof(char16_t));
    env->GetStringRegion(s, 0, length, reinterpret_cast<jchar*>(units.data()));
    if (clearException(env)) return std::nullopt;
    return utf8FromUtf16(units);
}

}  // namespace

JniHostActivity::JniHostActivity(JavaVM* vm, std::string classPath)
    : vm_(vm), classPath_(std::move(classPath)) {
    std::replace(classPath_.begin(), classPath_.end(), '.', '/');
}

JNIEnv* JniHostActivity::envForThisThread() const {
    if (!vm_) return nullptr;
    void* env = nullptr;
    const jint status = vm_->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK) return static_cast<JNIEnv*>(env);
    if (status != JNI_EDETACHED) return nullptr;

    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("host-bridge"), nullptr};
    JNIEnv* attached = nullptr;
#ifdef __ANDROID__
    // The NDK's jni.h declares the out-parameter as JNIEnv**, the JDK's as void**.
    const jint result = vm_->AttachCurrentThread(&attached, &args);
#else
    const jint result = vm_->AttachCurrentThread(reinterpret_cast<void**>(&attached), &args);
#endif
    if (result != JNI_OK) return nullptr;
    t_attached.vm = vm_;
    return attached;
}

std::optional<std::string> JniHostActivity::callStaticString(const std::string& method) {
    JNIEnv* env = envForThisThread();
    if (!env) return std::nullopt;
    LocalRef<jclass> cls(env, findClass(env, classPath_));
    if (!cls) return std::nullopt;
    jmethodID id = findStaticMethod(env, cls.get(), method, "()Ljava/lang/String;");
    if (!id) return std::nullopt;

    LocalRef<jobject> result(env, env->CallStaticObjectMethod(cls.get(), id));
    if (clearException(env) || !result) return std::nullopt;
    return toUtf8(env, static_cast<jstring>(result.get()));
}

bool JniHostActivity::callStaticVoidInt(const std::string& method, int argument) {
    JNIEnv* env = envForThisThread();
    if (!env) return false;
    LocalRef<jclass> cls(env, findClass(env, classPath_));
    if (!cls) return false;
    jmethodID id = findStaticMethod(env, cls.get(), method, "(I)V");
    if (!id) return false;

    env->CallStaticVoidMethod(cls.get(), id, static_cast<jint>(argument));
    clearException(env);
    return true;
}

}  // namespace engine
