/*
 * Checks which links the application agrees to open, how locale variables turn into a language
 * tag, and that pausing and quitting notify once and save the store.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/store/Store.h"

namespace {

using Engine::Application;

TEST(ApplicationTest, OnlyWebAndStoreLinksAreOpenable) {
    struct Case {
        const char* url;
        bool openable;
    };
    // The scheme alone is not enough: a space or a line break makes an https link unopenable too.
    const Case cases[] = {
        {"https://example.org/app", true},
        {"http://example.org", true},
        {"market://details?id=x", true},
        {"file:///etc/passwd", false},
        {"-e; rm -rf /", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nnext", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Application::IsOpenableUrl(c.url), c.openable) << c.url;

    Engine::Runtime rt;
    std::vector<std::string> opened;
    // Records links in place of opening them. OpenURL applies the check above first, so the
    // javascript link does not reach this callback.
    Application::Get().SetUrlOpener([&](const std::string& u) { opened.push_back(u); });
    Application::Get().OpenURL("https://example.org/app");
    Application::Get().OpenURL("javascript:alert(1)");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/app"}));
}

TEST(ApplicationTest, SystemLanguageFromTheLocale) {
    struct Case {
        const char* lang;
        const char* expected;
    };
    // The encoding after the dot and the modifier after the @ are dropped and the underscore
    // becomes a hyphen; C and an empty value give "en".
    const Case cases[] = {
        {"zh_CN.UTF-8", "zh-CN"}, {"en_GB", "en-GB"}, {"C", "en"}, {"", "en"}, {"fr@euro", "fr"}};
    const char* savedAll = std::getenv("LC_ALL");
    // Copied before the loop, since setenv may invalidate what getenv returned. Afterwards
    // savedAll is just compared with null, to tell an unset variable from an empty one.
    std::string saved = savedAll ? savedAll : "";
    ::unsetenv("LC_MESSAGES");
    for (const auto& c : cases) {
        ::setenv("LC_ALL", c.lang, 1);
        ::setenv("LANG", c.lang, 1);
        EXPECT_EQ(Application::SystemLanguage(), c.expected) << c.lang;
    }
    if (savedAll) {
        ::setenv("LC_ALL", saved.c_str(), 1);
    } else {
        ::unsetenv("LC_ALL");
    }
}

TEST(ApplicationTest, PauseAndQuitNotifyOnceAndFlushTheStore) {
    Engine::Runtime rt;
    auto& app = Application::Get();
    int pauses = 0, quits = 0;
    auto s1 = app.OnPause.Subscribe([&](bool paused) { pauses += paused ? 1 : 0; });
    auto s2 = app.OnQuitting.Subscribe([&] { ++quits; });
    Engine::Store::Get().SetInt("app-test", 3);
    app.NotifyPause(true);
    // A repeated pause is not passed on: the handler counts calls with true, and the count stays
    // 1.
    app.NotifyPause(true);
    app.NotifyPause(false);
    app.NotifyQuitting();
    app.NotifyQuitting();
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(quits, 1);
    // Saving refreshes the backup next to the store file.
    auto backup = Engine::Store::Get().Values().FilePath();
    // Appends to the file name itself; the / operator would look for .bak inside a folder.
    backup += ".bak";
    EXPECT_TRUE(std::filesystem::exists(backup));
    Engine::Store::Get().DeleteKey("app-test");
}

}  // namespace
