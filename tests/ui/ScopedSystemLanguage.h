#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Makes the system language report `tag` while it lives (the locale variables are what the
// engine reads), then restores what was there.
class ScopedSystemLanguage {
public:
    explicit ScopedSystemLanguage(const std::string& tag) {
        if (const char* old = std::getenv("LC_ALL")) m_previous = old;
        ::setenv("LC_ALL", tag.c_str(), 1);
    }
    ~ScopedSystemLanguage() {
        if (m_previous) {
            ::setenv("LC_ALL", m_previous->c_str(), 1);
        } else {
            ::unsetenv("LC_ALL");
        }
    }
    ScopedSystemLanguage(const ScopedSystemLanguage&) = delete;
    ScopedSystemLanguage& operator=(const ScopedSystemLanguage&) = delete;

private:
    std::optional<std::string> m_previous;
};
