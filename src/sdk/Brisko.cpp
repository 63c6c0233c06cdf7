/*
 * Forwards each facade call to the current runtime's SDK object, looked up every time, so no state
 * is held here.
 */
#include "sdk/Brisko.h"

#include "sdk/BriskoSdk.h"

void Brisko::init(const BriskoConfig& config) {
    BriskoSdk::Current().Init(config);
}

bool Brisko::isInitialized() {
    return BriskoSdk::Current().IsInitialized();
}

float Brisko::initializedProgress() {
    return BriskoSdk::Current().InitializedProgress();
}

BriskoGameConfig& Brisko::gameConfig() {
    return BriskoSdk::Current().GameConfig();
}
