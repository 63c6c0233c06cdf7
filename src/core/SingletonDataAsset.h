#pragma once

#include <algorithm>
#include <vector>

#include "engine/assets/DataAsset.h"

// Base of a data asset that the game reaches through T::Instance(). The instance is whichever T
// is in memory, provided exactly one is: none while it is not loaded (or loaded twice), and the
// next call looks again. Every live T counts, loaded or copied, so the cache can never outlive
// the asset: destroying it clears the cache.
//   class DataManager : public SingletonDataAsset<DataManager> { ... };
template <class T>
class SingletonDataAsset : public Engine::DataAssetOf<T> {
public:
    static T* Instance() {
        if (!m_instance) {
            const std::vector<SingletonDataAsset*>& live = Live();
            if (live.size() != 1) return nullptr;
            m_instance = live.front();
        }
        return static_cast<T*>(m_instance);
    }
    // Replaces the cached instance (none makes the next Instance() look again).
    static void SetInstance(T* instance) { m_instance = instance; }

protected:
    SingletonDataAsset() { Live().push_back(this); }
    SingletonDataAsset(const SingletonDataAsset& other) : Engine::DataAssetOf<T>(other) {
        Live().push_back(this);
    }
    SingletonDataAsset& operator=(const SingletonDataAsset& other) {
        Engine::DataAssetOf<T>::operator=(other);
        return *this;
    }
    ~SingletonDataAsset() override {
        std::erase(Live(), this);
        if (m_instance == this) m_instance = nullptr;
    }

private:
    static std::vector<SingletonDataAsset*>& Live() {
        static std::vector<SingletonDataAsset*> live;
        return live;
    }

    // Kept as the base, so the destructor can compare it once T's part is gone.
    static inline SingletonDataAsset* m_instance = nullptr;
};
