#pragma once

#include <memory>

#include "engine/assets/DataAsset.h"

namespace Quillmont::Core {

// A core manager: a data asset made by the designer and listed in the managers config, brought
// up once at start-up.
class BaseManager : public Engine::DataAsset {
public:
    virtual void Init() = 0;
};

// Implements Clone with T's copy constructor: class MetaManager : public BaseManagerOf<MetaManager>.
template <class T>
class BaseManagerOf : public BaseManager {
public:
    std::unique_ptr<Engine::DataAsset> Clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

}  // namespace Quillmont::Core
