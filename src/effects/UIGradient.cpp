#include "effects/UIGradient.h"

#include <algorithm>

#include "effects/UiGradientUtils.h"
#include "engine/assets/JsonReader.h"
#include "engine/routines/Routines.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponentTypes.h"

namespace {

constexpr glm::vec4 kWhite{1.0f};

[[maybe_unused]] const bool kTemplateTypeRegistered = [] {
    Engine::UiComponentTypes::Add<UIGradient>("UIGradient", {"ignoreRatio", "lerpTime", "gradients"});
    return true;
}();

}  // namespace

void UIGradient::SetColors(std::vector<Entry> gradients, float lerpDuration) {
    lerpTime = lerpDuration;
    Engine::StopRoutine(m_cycle);
    m_cycle = {};
    // Nothing to cycle through; looping over an empty list would never wait.
    if (gradients.empty()) return;
    m_cycle = Engine::StartRoutine(*this, Cycle(Engine::Handle<UIGradient>(*this), std::move(gradients)));
}

void UIGradient::SetColors(const glm::vec4& color1, const glm::vec4& color2, float angle) {
    Apply(color1, color2, angle);
}

void UIGradient::End() {
    Apply(kWhite, kWhite, 0.0f);
}

void UIGradient::SetIgnoreRatio(bool on) {
    m_ignoreRatio = on;
    SetGraphicsDirty();
}

void UIGradient::Apply(const glm::vec4& color1, const glm::vec4& color2, float angle) {
    // A cycle holding one entry applies it every frame: no rebuild when nothing changed.
    if (color1 == m_color1 && color2 == m_color2 && angle == m_angle) return;
    m_color1 = color1;
    m_color2 = color2;
    m_angle = angle;
    SetGraphicsDirty();
}

bool UIGradient::IsWhite() const {
    return m_color1 == kWhite && m_color2 == kWhite;
}

void UIGradient::ModifyMesh(Engine::UiMesh& mesh) {
    if (!IsActiveAndEnabled()) return;
    const auto* graphic = GetComponent<Engine::Graphic>();
    if (!graphic) return;
    const Engine::UiRect rect = graphic->GetRectTransform().Rect();
    glm::vec2 dir = UiGradientUtils::RotationDir(m_angle);
    if (!m_ignoreRatio) dir = UiGradientUtils::CompensateAspectRatio(rect, dir);
    const UiGradientUtils::Matrix2x3 matrix = UiGradientUtils::LocalPositionMatrix(rect, dir);
    mesh.ForEachVertex([&](Engine::UiVertex& vertex) {
        const float t = (matrix * glm::vec2(vertex.position)).y;
        vertex.color *= glm::mix(m_color2, m_color1, std::clamp(t, 0.0f, 1.0f));
    });
}

void UIGradient::OnBeforeFirstFrame() {
    MeshModifier::OnBeforeFirstFrame();
    // White, so that a cycle started later shows its first entry at once.
    Apply(kWhite, kWhite, 0.0f);
    if (!m_templateGradients.empty()) SetColors(m_templateGradients, lerpTime);
}

void UIGradient::Read(Engine::JsonReader& reader) {
    m_ignoreRatio = reader.Get("ignoreRatio", m_ignoreRatio);
    lerpTime = reader.Get("lerpTime", lerpTime);
    if (!(lerpTime > 0.0f)) reader.Field("lerpTime").Fail("a positive number of seconds");
    if (auto list = reader.Optional("gradients")) {
        m_templateGradients.clear();
        for (Engine::JsonReader item : list->Array()) {
            Engine::UiComponentTypes::CheckKeys(item, {"startColor", "endColor", "angle"});
            m_templateGradients.push_back(
                {item.Get("startColor", kWhite), item.Get("endColor", kWhite), item.Get("angle", 0.0f)});
        }
    }
}

void UIGradient::OnDisabled() {
    Engine::StopAllRoutines(*this);
    m_cycle = {};
    MeshModifier::OnDisabled();
}

Engine::Routine UIGradient::Cycle(Engine::Handle<UIGradient> self, std::vector<Entry> gradients) {
    // The routine dies with its owner, so `self` holds whenever it runs.
    for (;;) {
        bool blended = false;
        for (const Entry& entry : gradients) {
            // An entry equal to the first counts as the first.
            const bool first = std::find(gradients.begin(), gradients.end(), entry) == gradients.begin();
            if (first && self->IsWhite()) {
                // Taken at once, and on with the next entry in the same frame.
                self->Apply(entry.startColor, entry.endColor, entry.angle);
                continue;
            }
            blended = true;
            const glm::vec4 from1 = self->m_color1;
            const glm::vec4 from2 = self->m_color2;
            const float fromAngle = self->m_angle;
            float elapsed = 0.0f;
            while (elapsed < self->lerpTime) {
                const float s = elapsed / self->lerpTime;
                self->Apply(glm::mix(from1, entry.startColor, s), glm::mix(from2, entry.endColor, s),
                            glm::mix(fromAngle, entry.angle, s));
                elapsed += Engine::Time::DeltaTime();
                co_await Engine::Wait::EndOfFrame();
            }
            self->Apply(entry.startColor, entry.endColor, entry.angle);
            co_await Engine::Wait::EndOfFrame();
        }
        // A pass that blended nothing (every entry taken at once) waits a frame, or it would spin.
        if (!blended) co_await Engine::Wait::EndOfFrame();
    }
}
