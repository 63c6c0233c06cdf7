#pragma once

#include <string>
#include <utility>

namespace Quillmont::Core::Effects {

// One named effect the registry knows: its pool size and whether instances are made at start-up.
class EffectProperty {
public:
    EffectProperty() = default;
    EffectProperty(std::string effectName, int maxCount)
        : m_effectName(std::move(effectName)), m_maxCount(maxCount) {}
    EffectProperty(std::string effectName, int maxCount, bool isStatic, int staticCount)
        : m_effectName(std::move(effectName)),
          m_isStatic(isStatic),
          m_staticCount(staticCount),
          m_maxCount(maxCount) {}

    const std::string& EffectName() const { return m_effectName; }
    bool IsStatic() const { return m_isStatic; }
    int StaticCount() const { return m_staticCount; }
    // At this many instances the least recently started one is recycled instead of a new one made.
    int MaxCount() const { return m_maxCount; }

private:
    std::string m_effectName;
    bool m_isStatic = false;
    int m_staticCount = 0;
    int m_maxCount = 1;
};

}  // namespace Quillmont::Core::Effects
