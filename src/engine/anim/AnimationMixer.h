#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/anim/AnimationBindings.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Handle.h"

namespace Engine {

class GameObject;

// The properties one animated object's clips write, and the blend of this frame's samples. Players
// bind each clip once (curve paths resolved below the animated object, property names looked up in
// AnimationBindings), then every frame: Begin, Accumulate each playing clip with its weight, Apply.
//
// Blend per property: with total weight w >= 1 the weighted mean of the samples; below 1 the rest
// (the value read when the property was first bound) makes up the difference. A property no clip
// sampled this frame is left alone.
class AnimationMixer {
public:
    // A clip's curves mapped to this mixer's channels (-1: skipped).
    struct ClipBinding {
        std::vector<int> channels;
        const AnimationClip* clip = nullptr;
        std::uint64_t revision = 0;
        std::uint64_t epoch = 0;
    };

    // Makes `binding` current for `clip` under `root`; does nothing when it already is. Unknown
    // properties, missing paths and objects that cannot take a property are logged once per clip.
    void Bind(GameObject& root, const AnimationClip& clip, ClipBinding& binding);
    // Drops every channel, so the next Bind resolves paths again (after the hierarchy changed).
    void Rebind() { ++m_epoch; }

    void Begin();
    // `binding` must be current (Bind) for `clip`.
    void Accumulate(const AnimationClip& clip, const ClipBinding& binding, float localTime, float weight);
    void Apply();

private:
    struct Group {
        Handle<GameObject> target;
        std::shared_ptr<const AnimationBindings::Property> property;
        glm::vec4 rest{0.0f};
        glm::vec4 values{0.0f};
        bool touched = false;
    };
    struct Channel {
        Handle<GameObject> target;
        std::shared_ptr<const AnimationBindings::Property> property;
        int group = -1;  // for vector properties
        float rest = 0.0f;
        float sum = 0.0f;
        float weight = 0.0f;
    };

    int ChannelFor(GameObject& target, const std::shared_ptr<const AnimationBindings::Property>& property,
                   float rest);
    int GroupFor(GameObject& target, const std::shared_ptr<const AnimationBindings::Property>& property,
                 const glm::vec4& rest);
    void ClearIfStale();

    std::vector<Channel> m_channels;
    std::vector<Group> m_groups;
    std::uint64_t m_epoch = 1;
    std::uint64_t m_channelEpoch = 1;
};

}  // namespace Engine
