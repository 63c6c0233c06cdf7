#pragma once

#include <string>

// Starts the publisher SDK with this app's keys, which are settings (BriskoSettings), never code.
class BriskoApp {
public:
    BriskoApp() = delete;

    // Called by the loading screen before its first frame: a BriskoConfig with the Android app key,
    // handed to Brisko::init.
    static void init();

    static std::string AndroidAppKey();
    static std::string AndroidAppSecret();
    static std::string IosAppKey();
    static std::string IosAppSecret();
};
