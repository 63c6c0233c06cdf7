/*
 * Looks up the publisher keys and secrets in BriskoSettings on each call, by platform, and starts
 * Brisko with the Android key.
 */
#include "platform/BriskoApp.h"

#include "sdk/Brisko.h"
#include "sdk/BriskoSettings.h"

void BriskoApp::init() {
    BriskoConfig config;
    // The key is the one field set here; the secret is not handed over.
    config.appKey = AndroidAppKey();
    Brisko::init(config);
}

std::string BriskoApp::AndroidAppKey() {
    return BriskoSettings::AppKey(BriskoSettings::Platform::Android);
}

std::string BriskoApp::AndroidAppSecret() {
    return BriskoSettings::AppSecret(BriskoSettings::Platform::Android);
}

std::string BriskoApp::IosAppKey() {
    return BriskoSettings::AppKey(BriskoSettings::Platform::Ios);
}

std::string BriskoApp::IosAppSecret() {
    return BriskoSettings::AppSecret(BriskoSettings::Platform::Ios);
}
