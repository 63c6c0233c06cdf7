#pragma once

#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineHandle.h"
#include "engine/ui/Graphic.h"

namespace Engine {
class JsonReader;
}

// Tints the UI graphic on its object with a two-colour linear gradient: the vertex colours are
// multiplied by the blend from color2 (near end) to color1 (far end). Angle 0 runs bottom to top,
// 90 left to right. It can also cycle through a list of colour pairs and angles, blending from
// each to the next over lerpTime seconds of game time, without end, until it is disabled.
class UIGradient final : public Engine::MeshModifier {
public:
    // One entry of a gradient list: startColor becomes color1, endColor color2.
    struct Entry {
        glm::vec4 startColor{1.0f};
        glm::vec4 endColor{1.0f};
        float angle = 0.0f;
        bool operator==(const Entry&) const = default;
    };

    // Seconds to blend from one list entry to the next; a started list brings its own.
    float lerpTime = 5.0f;

    // Starts cycling through a gradient list asset: anything with LerpDuration() and Gradients(),
    // whose entries have startColor, endColor and angle.
    template <class Config>
    requires requires(const Config& config) {
        config.LerpDuration();
        config.Gradients();
    }
    void SetColors(const Config& config) {
        std::vector<Entry> entries;
        for (const auto& gradient : config.Gradients()) {
            entries.push_back({glm::vec4(gradient.startColor), glm::vec4(gradient.endColor),
                               static_cast<float>(gradient.angle)});
        }
        SetColors(std::move(entries), static_cast<float>(config.LerpDuration()));
    }
    // Sets lerpTime and starts the cycle, replacing a cycle already running. The first entry is
    // taken at once while both colours are white (as they are before a cycle), and the blend to the
    // next begins in the same frame; a pass that blends nothing waits a frame, and an empty list
    // starts nothing.
    void SetColors(std::vector<Entry> gradients, float lerpDuration);
    void SetColors(const glm::vec4& color1, const glm::vec4& color2, float angle);
    // Back to plain white at angle 0. A running cycle keeps running (it stops when this is
    // disabled), so it blends away from white again next frame.
    void End();

    void ModifyMesh(Engine::UiMesh& mesh) override;

    // Reads ignoreRatio, lerpTime and gradients (a list of {startColor, endColor, angle}, cycled
    // from the first frame on) from a data template.
    void Read(Engine::JsonReader& reader);

    const glm::vec4& Color1() const { return m_color1; }
    const glm::vec4& Color2() const { return m_color2; }
    float Angle() const { return m_angle; }
    // When false, the angle is corrected for the graphic's aspect ratio.
    bool IgnoreRatio() const { return m_ignoreRatio; }
    void SetIgnoreRatio(bool on);

protected:
    void OnBeforeFirstFrame() override;
    void OnDisabled() override;

private:
    static Engine::Routine Cycle(Engine::Handle<UIGradient> self, std::vector<Entry> gradients);
    void Apply(const glm::vec4& color1, const glm::vec4& color2, float angle);
    bool IsWhite() const;

    glm::vec4 m_color1{1.0f};
    glm::vec4 m_color2{1.0f};
    float m_angle = 0.0f;
    bool m_ignoreRatio = true;
    Engine::RoutineHandle m_cycle;
    std::vector<Entry> m_templateGradients;  // from a data template, started before the first frame
};
