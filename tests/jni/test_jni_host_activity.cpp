// JniHostActivity against a JVM created in this process: what the Java hosts receive, what
// comes back, and that no exception or local reference is left behind. The VM runs with
// -Xcheck:jni and its output is captured, so any JNI misuse fails the test that caused it.
#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "engine/jni/JniHostActivity.h"

namespace {

std::mutex g_outputMutex;
std::string g_output;
std::atomic<bool> g_echoVmOutput{true};

// Kept for the tests to read, and still shown on standard error (a VM crash report included).
jint JNICALL captureVmOutput(FILE*, const char* format, va_list args) {
    char buffer[4096];
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (n > 0) {
        if (g_echoVmOutput) std::fputs(buffer, stderr);
        std::lock_guard lock(g_outputMutex);
        g_output.append(buffer,
                        std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
    }
    return n;
}

std::string takeVmOutput() {
    std::lock_guard lock(g_outputMutex);
    return std::exchange(g_output, {});
}

JavaVM* g_vm = nullptr;

// One VM per process: JNI cannot create a second one.
class JvmEnvironment : public testing::Environment {
  public:
    void SetUp() override {
        static std::string classPath = std::string("-Djava.class.path=") + BK_HOST_CLASSES;
        JavaVMOption options[3] = {};
        options[0].optionString = classPath.data();
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        options[2].optionString = const_cast<char*>("vfprintf");
        options[2].extraInfo = reinterpret_cast<void*>(&captureVmOutput);
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
    }
    // The VM is left to the process's exit, as on a phone: DestroyJavaVM would wait forever
    // for a thread the bridge failed to detach instead of letting that test fail.
};
[[maybe_unused]] testing::Environment* const g_jvm =
    testing::AddGlobalTestEnvironment(new JvmEnvironment);

class JniHostTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(g_vm, nullptr);
        ASSERT_EQ(g_vm->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_6), JNI_OK);
        takeCalls();
        takeVmOutput();
    }
    void TearDown() override {
        EXPECT_FALSE(env_->ExceptionCheck()) << "an exception was left pending";
        env_->ExceptionClear();
        EXPECT_EQ(takeVmOutput(), "") << "the VM reported JNI misuse";
    }

    // The test's own JNI work runs inside a local frame so it never counts against the bridge.
    std::string takeCalls() {
        std::string calls;
        if (env_->PushLocalFrame(8) != JNI_OK) return calls;
        jclass cls = env_->FindClass("hosttest/Recorder");
        jmethodID take =
            cls ? env_->GetStaticMethodID(cls, "take", "()Ljava/lang/String;") : nullptr;
        auto s = take ? static_cast<jstring>(env_->CallStaticObjectMethod(cls, take)) : nullptr;
        if (!env_->ExceptionCheck() && s) {
            const char* chars = env_->GetStringUTFChars(s, nullptr);
            calls = chars;
            env_->ReleaseStringUTFChars(s, chars);
        }
        EXPECT_FALSE(env_->ExceptionCheck());
        env_->PopLocalFrame(nullptr);
        return calls;
    }

    bool lastCallerAlive() {
        if (env_->PushLocalFrame(4) != JNI_OK) return false;
        jclass cls = env_->FindClass("hosttest/Recorder");
        jmethodID alive = cls ? env_->GetStaticMethodID(cls, "lastCallerAlive", "()Z") : nullptr;
        const bool result = alive && env_->CallStaticBooleanMethod(cls, alive);
        EXPECT_FALSE(env_->ExceptionCheck());
        env_->PopLocalFrame(nullptr);
        return result;
    }

    void setUniqueId(const std::u16string* id) {
        if (env_->PushLocalFrame(4) != JNI_OK) return;
        jclass cls = env_->FindClass("hosttest/FullHost");
        jmethodID set =
            cls ? env_->GetStaticMethodID(cls, "setUniqueID", "(Ljava/lang/String;)V") : nullptr;
        jstring value = nullptr;
        if (set && id) {
            value = env_->NewString(reinterpret_cast<const jchar*>(id->data()),
                                    static_cast<jsize>(id->size()));
        }
        if (set && !env_->ExceptionCheck()) env_->CallStaticVoidMethod(cls, set, value);
        EXPECT_FALSE(env_->ExceptionCheck());
        env_->PopLocalFrame(nullptr);
    }

    JNIEnv* env_ = nullptr;
};

TEST_F(JniHostTest, AdCallsReachTheHostInOrderWithTheirSlots) {
    engine::JniHostActivity host(g_vm, "hosttest/FullHost");

    // The game's own order: banner shown, hidden under more-games, reloaded and shown on
    // close, then an interstitial loaded and shown.
    EXPECT_TRUE(host.callStaticVoidInt("showAd", 1));
    EXPECT_TRUE(host.callStaticVoidInt("hideAd", 1));
    EXPECT_TRUE(host.callStaticVoidInt("loadAd", 1));
    EXPECT_TRUE(host.callStaticVoidInt("showAd", 1));
    EXPECT_TRUE(host.callStaticVoidInt("loadAd", 2));
    EXPECT_TRUE(host.callStaticVoidInt("showAd", 2));

    EXPECT_EQ(takeCalls(), "showAd 1;hideAd 1;loadAd 1;showAd 1;loadAd 2;showAd 2");
}

TEST_F(JniHostTest, UniqueIdComesBackAsUtf8) {
    engine::JniHostActivity host(g_vm, "hosttest/FullHost");
    EXPECT_EQ(host.callStaticString("getUniqueID"), "device-42");

    struct Case {
        std::u16string java;
        std::string utf8;
    };
    using namespace std::string_literals;
    const Case cases[] = {
        {u"", ""},
        {u"a1b2-c3d4", "a1b2-c3d4"},
        {u"h\u00e9llo", "h\xC3\xA9llo"},
        {u"\u20ac", "\xE2\x82\xAC"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},  // a surrogate pair, not two 3-byte halves
        {u"a\0b"s, "a\0b"s},                  // NUL stays one byte
        {u"\xD800x", "\xEF\xBF\xBDx"},        // a lone surrogate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        setUniqueId(&c.java);
        EXPECT_EQ(host.callStaticString("getUniqueID"), c.utf8);
    }

    setUniqueId(nullptr);
    EXPECT_EQ(host.callStaticString("getUniqueID"), std::nullopt);

    const std::u16string original = u"device-42";
    setUniqueId(&original);
    takeCalls();
}

TEST_F(JniHostTest, MethodsTheHostLacksAreSkippedSilently) {
    engine::JniHostActivity host(g_vm, "hosttest/PartialHost");

    EXPECT_EQ(host.callStaticString("getUniqueID"), std::nullopt);  // only an instance method
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_FALSE(host.callStaticVoidInt("hideAd", 1));  // takes a String
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_FALSE(host.callStaticVoidInt("showAds", 1));  // no such name
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_TRUE(host.callStaticVoidInt("showAd", 1));  // still reachable after the misses

    EXPECT_EQ(takeCalls(), "showAd 1");
}

TEST_F(JniHostTest, AnExceptionFromTheHostIsCleared) {
    engine::JniHostActivity partial(g_vm, "hosttest/PartialHost");
    EXPECT_TRUE(partial.callStaticVoidInt("loadAd", 2));  // found and called; it threw
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_TRUE(partial.callStaticVoidInt("showAd", 2));

    engine::JniHostActivity throwing(g_vm, "hosttest/ThrowingHost");
    EXPECT_EQ(throwing.callStaticString("getUniqueID"), std::nullopt);
    EXPECT_FALSE(env_->ExceptionCheck());

    EXPECT_EQ(takeCalls(), "loadAd 2;showAd 2;getUniqueID");
}

TEST_F(JniHostTest, AMissingClassIsSkippedAndADottedPathIsFound) {
    engine::JniHostActivity missing(g_vm, "hosttest/NoSuchHost");
    EXPECT_EQ(missing.callStaticString("getUniqueID"), std::nullopt);
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_FALSE(missing.callStaticVoidInt("showAd", 1));
    EXPECT_FALSE(env_->ExceptionCheck());

    engine::JniHostActivity dotted(g_vm, "hosttest.FullHost");
    EXPECT_EQ(dotted.classPath(), "hosttest/FullHost");
    EXPECT_TRUE(dotted.callStaticVoidInt("showAd", 3));
    EXPECT_EQ(takeCalls(), "showAd 3");
}

TEST_F(JniHostTest, AThreadUnknownToTheVmIsAttachedForTheCallAndDetachedWhenItEnds) {
    engine::JniHostActivity host(g_vm, "hosttest/FullHost");
    std::promise<void> called;
    std::promise<void> checked;
    bool shown = false;
    std::optional<std::string> id;

    std::thread worker([&] {
        shown = host.callStaticVoidInt("showAd", 2);
        id = host.callStaticString("getUniqueID");
        called.set_value();
        checked.get_future().wait();
    });
    called.get_future().wait();
    EXPECT_TRUE(lastCallerAlive()) << "the call did not run on the worker thread";
    checked.set_value();
    worker.join();

    EXPECT_TRUE(shown);
    EXPECT_EQ(id, "device-42");
    EXPECT_EQ(takeCalls(), "showAd 2;getUniqueID");
    EXPECT_FALSE(lastCallerAlive()) << "the worker was left attached to the VM";
}

// The checked VM warns once live local references pass the frame's capacity (+32), so a
// bridge that kept even one reference per call would be reported long before the loop ends.
TEST_F(JniHostTest, NoLocalReferenceOutlivesACall) {
    engine::JniHostActivity full(g_vm, "hosttest/FullHost");
    engine::JniHostActivity partial(g_vm, "hosttest/PartialHost");
    engine::JniHostActivity missing(g_vm, "hosttest/NoSuchHost");

    ASSERT_EQ(env_->PushLocalFrame(16), JNI_OK);
    for (int i = 0; i < 5000; ++i) {
        full.callStaticString("getUniqueID");
        full.callStaticVoidInt("loadAd", 2);
        full.callStaticVoidInt("showAd", 2);
        full.callStaticVoidInt("hideAd", 1);
        partial.callStaticString("getUniqueID");
        partial.callStaticVoidInt("loadAd", 2);
        partial.callStaticVoidInt("hideAd", 1);
        missing.callStaticVoidInt("showAd", 1);
    }
    env_->PopLocalFrame(nullptr);

    const std::string output = takeVmOutput();
    EXPECT_EQ(output.find("local refs"), std::string::npos) << output.substr(0, 2000);
    // Every round reached Java: the full host four times, the partial host's throwing loadAd.
    const std::string round = "getUniqueID;loadAd 2;showAd 2;hideAd 1;loadAd 2;";
    EXPECT_EQ(takeCalls().size(), 5000 * round.size() - 1);
}

// The check above is only worth something if the VM really reports a leak here.
TEST_F(JniHostTest, TheCheckedVmReportsLeakedLocalReferences) {
    g_echoVmOutput = false;  // the warning is expected: keep it out of the log
    ASSERT_EQ(env_->PushLocalFrame(16), JNI_OK);
    for (int i = 0; i < 64; ++i) env_->NewStringUTF("leaked");
    env_->PopLocalFrame(nullptr);
    g_echoVmOutput = true;

    EXPECT_NE(takeVmOutput().find("JNI local refs"), std::string::npos);
}

}  // namespace
