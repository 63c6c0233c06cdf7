#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/store/Store.h"

namespace CoreTesting {

// The test data folder outlives a test: keys a test sets are removed before and after it.
// Construct after the test's runtime.
class ScopedStoreKeys {
public:
    ScopedStoreKeys(std::initializer_list<std::string> keys) : m_keys(keys) { Clear(); }
    ~ScopedStoreKeys() { Clear(); }
    ScopedStoreKeys(const ScopedStoreKeys&) = delete;
    ScopedStoreKeys& operator=(const ScopedStoreKeys&) = delete;

private:
    void Clear() {
        for (const std::string& key : m_keys) Engine::Store::Get().DeleteKey(key);
    }

    std::vector<std::string> m_keys;
};

}  // namespace CoreTesting
