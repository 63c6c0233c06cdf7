/*
 * Maps booleans onto SaveService's ints; the inverted pair goes through the plain one, so an
 * inverted true is stored as 0 and reads back as true.
 */
#include "core/StoredFlags.h"

#include "core/SaveService.h"

bool StoredFlags::Read(const std::string& key, bool whenAbsent) {
    int value = 0;
    // A value of another type counts as present and reads as false, not as whenAbsent.
    if (!SaveService::TryGetSavedIntValue(key, value)) return whenAbsent;
    return value != 0;
}

void StoredFlags::Write(const std::string& key, bool value) {
    SaveService::SaveIntValue(key, value ? 1 : 0);
}

bool StoredFlags::ReadInverted(const std::string& key) {
    return !Read(key, false);
}

void StoredFlags::WriteInverted(const std::string& key, bool value) {
    Write(key, !value);
}
