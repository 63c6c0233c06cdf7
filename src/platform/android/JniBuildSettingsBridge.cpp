/*
 * Fetches a settings string from a static Java method through JNI. Each lookup needs the one
 * before it: activity, class loader, utility class, method, result. A failed step clears the Java
 * exception and returns nullopt, while a Java null result becomes an empty string, so callers can
 * tell the two apart. Local references are held in LocalRef, which releases them on every early
 * return.
 */
#include "platform/android/JniBuildSettingsBridge.h"

#include <SDL_system.h>
#include <jni.h>

#include <string>

#include "engine/log/Log.h"

namespace {

// Deletes a local reference when it goes out of scope.
class LocalRef {
public:
    LocalRef(JNIEnv* env, jobject object) : m_env(env), m_object(object) {}
    ~LocalRef() {
        if (m_object) m_env->DeleteLocalRef(m_object);
    }
    // A copy would delete the same local reference a second time.
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    jobject Get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    JNIEnv* m_env;
    jobject m_object;
};

// Clears a pending Java exception; true when there was one.
bool Failed(JNIEnv* env) {
    // JNI allows only a few calls while an exception is pending, so it has to be cleared before
    // the next lookup.
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

}  // namespace

std::optional<std::string> JniBuildSettingsBridge::CustomSettings() {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    // Without an environment the activity stays null, so the destructor never calls through the
    // null pointer.
    LocalRef activity(env, env ? static_cast<jobject>(SDL_AndroidGetActivity()) : nullptr);
    if (!env || !activity) {
        Engine::Log::Warning("Build settings: no Java activity to ask");
        return std::nullopt;
    }
    LocalRef activityClass(env, env->GetObjectClass(activity.Get()));
    jmethodID getClassLoader = env->GetMethodID(static_cast<jclass>(activityClass.Get()), "getClassLoader",
                                                "()Ljava/lang/ClassLoader;");
    // Failed() comes first in this test and the ones below, so that a pending exception is cleared
    // even when the returned id or object is null.
    if (Failed(env) || !getClassLoader) return std::nullopt;
    LocalRef loader(env, env->CallObjectMethod(activity.Get(), getClassLoader));
    if (Failed(env) || !loader) return std::nullopt;
    LocalRef loaderClass(env, env->GetObjectClass(loader.Get()));
    jmethodID loadClass = env->GetMethodID(static_cast<jclass>(loaderClass.Get()), "loadClass",
                                           "(Ljava/lang/String;)Ljava/lang/Class;");
    if (Failed(env) || !loadClass) return std::nullopt;
    LocalRef className(env, env->NewStringUTF(kUtilsClass));
    // loadClass reports an unknown class by throwing, which the check below turns into a warning.
    LocalRef utils(env, env->CallObjectMethod(loader.Get(), loadClass, className.Get()));
    if (Failed(env) || !utils) {
        Engine::Log::Warning(std::string("Build settings: the Java class \"") + kUtilsClass +
                             "\" is missing");
        return std::nullopt;
    }
    jmethodID method =
        env->GetStaticMethodID(static_cast<jclass>(utils.Get()), kSettingsMethod, "()Ljava/lang/String;");
    if (Failed(env) || !method) {
        Engine::Log::Warning(std::string("Build settings: \"") + kUtilsClass + "\" has no static String " +
                             kSettingsMethod + "()");
        return std::nullopt;
    }
    LocalRef result(env, env->CallStaticObjectMethod(static_cast<jclass>(utils.Get()), method));
    // Checked before the null test: a method that threw must not be taken for one that returned
    // null.
    if (Failed(env)) {
        Engine::Log::Warning(std::string("Build settings: ") + kSettingsMethod + "() threw");
        return std::nullopt;
    }
    if (!result) return std::string();
    auto text = static_cast<jstring>(result.Get());
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) return std::nullopt;
    // Copies the characters, since the buffer is invalid once released.
    std::string settings(chars);
    env->ReleaseStringUTFChars(text, chars);
    return settings;
}

std::unique_ptr<BuildSettingsBridge> BuildSettingsBridge::ForThisPlatform() {
    return std::make_unique<JniBuildSettingsBridge>();
}
