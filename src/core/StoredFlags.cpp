/*
 * Stores booleans as ints through SaveService, repairing odd values as they are read; the inverted
 * pair is a negation around Read and Write.
 */
#include "core/StoredFlags.h"

#include "core/SaveService.h"
#include "engine/store/Store.h"

bool StoredFlags::Read(const std::string& key, bool whenAbsent) {
    if (!Engine::Store::Get().HasKey(key)) return whenAbsent;
    // Comes before GetInt, whose default of 0 would make a value of another type read as false
    // even when whenAbsent is true.
    if (!SaveService::HoldsInt(key)) {
        SaveService::RepairIntValue(key, whenAbsent ? 1 : 0, "is not an int");
        return whenAbsent;
    }
    const int value = Engine::Store::Get().GetInt(key, 0);
    // Any non-zero value has always read as true; the repair keeps that meaning.
    if (value != 0 && value != 1)
        SaveService::RepairIntValue(key, 1, "is " + std::to_string(value) + ", not 0 or 1");
    return value != 0;
}

void StoredFlags::Write(const std::string& key, bool value) {
    SaveService::SaveIntValue(key, value ? 1 : 0);
}

bool StoredFlags::ReadInverted(const std::string& key) {
    // Absent or 0 gives true, 1 gives false.
    return !Read(key, false);
}

void StoredFlags::WriteInverted(const std::string& key, bool value) {
    Write(key, !value);
}
