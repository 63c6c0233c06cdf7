/*
 * Turns the curves of several clips into one blended write per property. Bind maps each curve to a
 * channel, which holds a running sum and weight; Begin resets these, Accumulate adds samples and
 * Apply writes the results. Vector properties collect their components in a group first, so the
 * object gets one whole vector. Rebind merely bumps the epoch: the old channels go at the next
 * Bind or Begin, and bindings from an earlier epoch are ignored until bound again.
 */
#include "engine/anim/AnimationMixer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

namespace Engine {

namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace

void AnimationMixer::ClearIfStale() {
    if (m_channelEpoch == m_epoch) return;
    m_channels.clear();
    m_groups.clear();
    m_channelEpoch = m_epoch;
}

int AnimationMixer::GroupFor(GameObject& target,
                             const std::shared_ptr<const AnimationBindings::Property>& property,
                             const glm::vec4& rest) {
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        const Group& g = m_groups[i];
        // Properties of one vector share a group, so curves for two of its components end in a
        // single setVector call.
        if (g.target.Get() == &target && g.property->group == property->group) return static_cast<int>(i);
    }
    m_groups.push_back({Handle<GameObject>(target), property, rest, rest, false});
    return static_cast<int>(m_groups.size() - 1);
}

int AnimationMixer::ChannelFor(GameObject& target,
                               const std::shared_ptr<const AnimationBindings::Property>& property,
                               float rest) {
    for (std::size_t i = 0; i < m_channels.size(); ++i) {
        const Channel& c = m_channels[i];
        // Clips that animate the same property of the same object meet in one channel; that is
        // what lets their weights blend.
        if (c.target.Get() == &target && c.property == property) return static_cast<int>(i);
    }
    m_channels.push_back({Handle<GameObject>(target), property, -1, rest, 0.0f, 0.0f});
    return static_cast<int>(m_channels.size() - 1);
}

void AnimationMixer::Bind(GameObject& root, const AnimationClip& clip, ClipBinding& binding) {
    ClearIfStale();
    // The revision catches a clip edited in place, the epoch a Rebind. A new binding has epoch 0
    // while the mixer starts at 1, so it does not match and gets resolved.
    if (binding.clip == &clip && binding.revision == clip.Revision() && binding.epoch == m_epoch) return;
    const auto& curves = clip.Curves();
    binding.channels.assign(curves.size(), -1);
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const AnimationClipCurve& curve = curves[i];
        auto property = AnimationBindings::Find(curve.property);
        if (!property) {
            if (clip.FirstReport("property:" + curve.property)) {
                Log::Warning("Animation clip " + Quoted(clip.Name()) + ": unknown property " +
                             Quoted(curve.property) + ", curve skipped");
            }
            continue;
        }
        GameObject* target = &root;
        if (!curve.path.empty()) {
            Transform* found = root.GetTransform().Find(curve.path);
            target = found ? &found->GetGameObject() : nullptr;
        }
        if (!target) {
            if (clip.FirstReport("path:" + curve.path)) {
                Log::Warning("Animation clip " + Quoted(clip.Name()) + " on " + Quoted(root.Name()) +
                             ": no object at path " + Quoted(curve.path) + ", curves skipped");
            }
            continue;
        }
        const std::string where = curve.path.empty() ? root.Name() : root.Name() + "/" + curve.path;
        auto missing = [&] {
            if (clip.FirstReport("target:" + curve.path + "|" + curve.property)) {
                Log::Warning("Animation clip " + Quoted(clip.Name()) + ": " + Quoted(where) +
                             " has nothing to take " + Quoted(curve.property) + ", curve skipped");
            }
        };
        if (property->getVector) {
            auto rest = property->getVector(*target);
            if (!rest) {
                missing();
                continue;
            }
            const int group = GroupFor(*target, property, *rest);
            // The channel's own rest is the one component it drives, taken from the vector just
            // read.
            const int channel = ChannelFor(*target, property, (*rest)[property->component]);
            m_channels[channel].group = group;
            binding.channels[i] = channel;
        } else {
            auto rest = property->get ? property->get(*target, property->component) : std::nullopt;
            if (!rest) {
                missing();
                continue;
            }
            binding.channels[i] = ChannelFor(*target, property, *rest);
        }
    }
    binding.clip = &clip;
    binding.revision = clip.Revision();
    binding.epoch = m_epoch;
}

// New channels start with zero sum and weight, so Bind may also run between Begin and Accumulate.
void AnimationMixer::Begin() {
    ClearIfStale();
    for (Channel& c : m_channels) {
        c.sum = 0.0f;
        c.weight = 0.0f;
    }
    for (Group& g : m_groups) {
        // Components without a sample this frame are written at their rest value once another
        // component touches the group.
        g.values = g.rest;
        g.touched = false;
    }
}

void AnimationMixer::Accumulate(const AnimationClip& clip, const ClipBinding& binding, float localTime,
                                float weight) {
    // Written as a negation so that a NaN weight is refused too; a stale binding's indices would
    // point into channels that are gone.
    if (!(weight > 0.0f) || binding.epoch != m_epoch) return;
    const auto& curves = clip.Curves();
    const std::size_t count = std::min(curves.size(), binding.channels.size());
    for (std::size_t i = 0; i < count; ++i) {
        const int c = binding.channels[i];
        if (c < 0) continue;
        Channel& channel = m_channels[c];
        channel.sum += curves[i].curve.Evaluate(localTime) * weight;
        channel.weight += weight;
    }
}

void AnimationMixer::Apply() {
    // By index, and holding the property: a setter may run code (SetActive wakes components) that
    // binds more clips.
    for (std::size_t i = 0; i < m_channels.size(); ++i) {
        Channel& c = m_channels[i];
        if (!(c.weight > 0.0f)) continue;
        // With rest 10 and one sample of 4 at weight 0.5, sum is 2 and the result 2 + 0.5 * 10 =
        // 7. Two samples of 4 and 8 at weight 1 each give 12 / 2 = 6.
        const float value = c.weight >= 1.0f ? c.sum / c.weight : c.sum + (1.0f - c.weight) * c.rest;
        if (c.group >= 0) {
            Group& g = m_groups[c.group];
            g.values[c.property->component] = value;
            g.touched = true;
            continue;
        }
        GameObject* target = c.target.Get();
        if (!target) continue;
        // Copied out because the setter may grow or clear m_channels, which would leave c
        // dangling.
        const auto property = c.property;
        property->set(*target, value, property->component);
    }
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        Group& g = m_groups[i];
        if (!g.touched) continue;
        GameObject* target = g.target.Get();
        if (!target) continue;
        const auto property = g.property;
        const glm::vec4 values = g.values;
        property->setVector(*target, values);
    }
}

}  // namespace Engine
