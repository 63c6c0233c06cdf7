/*
 * Keeps the process's one bridge together with a generation number that tells users when it was
 * replaced.
 */
#include "platform/VibratorBridge.h"

#include "platform/RecordingVibratorBridge.h"

namespace {

struct BridgeSlot {
    std::unique_ptr<VibratorBridge> bridge;
    std::uint64_t generation = 1;
};

BridgeSlot& Slot() {
    static BridgeSlot slot;
    return slot;
}

}  // namespace

VibratorBridge& VibratorBridge::Current() {
    BridgeSlot& slot = Slot();
    if (!slot.bridge) slot.bridge = std::make_unique<RecordingVibratorBridge>(kEffectsApiLevel);
    return *slot.bridge;
}

std::uint64_t VibratorBridge::Generation() {
    return Slot().generation;
}

void VibratorBridge::InstallBridge(std::unique_ptr<VibratorBridge> bridge) {
    BridgeSlot& slot = Slot();
    slot.bridge = std::move(bridge);
    ++slot.generation;
}
