#pragma once

#include <string>

// Booleans in the key-value store: written as the ints 1 and 0, read back as true when non-zero.
// A stored value other than 0 and 1 is repaired on read: another non-zero int to 1, a value of
// another type to the default for a missing key.
class StoredFlags {
public:
    static bool Read(const std::string& key, bool whenAbsent);
    static void Write(const std::string& key, bool value);

    // First-time flags are kept inverted, so that a fresh install (key absent) and a stored 0
    // both mean "first time"; clearing the flag stores 1.
    static bool ReadInverted(const std::string& key);
    static void WriteInverted(const std::string& key, bool value);
};
