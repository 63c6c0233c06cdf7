/*
 * Turns a finger's path on screen into popped bubbles. PopAlong first gathers the bubbles through
 * BubblesAlong, which casts camera rays at even steps along the segment, and only then pops them
 * one by one. The step is in pixels and comes from the caller, from SlideSpacing (a fixed world
 * length projected to the screen) or from SampleSpacing (measured on the bubbles themselves).
 * Nothing is kept between calls except the storage of the caller's buffer.
 */
#include "gameplay/PopItSweep.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "gameplay/PopItItem.h"

std::vector<PopItItem*> PopItSweep::BubblesAlong(const Engine::Camera& camera, glm::vec2 from, glm::vec2 to,
                                                 float spacingPixels) {
    std::vector<PopItItem*> found;
    BubblesAlong(camera, from, to, spacingPixels, found);
    return found;
}

void PopItSweep::BubblesAlong(const Engine::Camera& camera, glm::vec2 from, glm::vec2 to, float spacingPixels,
                              std::vector<PopItItem*>& found) {
    found.clear();
    const float spacing = std::max(1.0f, spacingPixels);
    const float length = glm::length(to - from);
    // A finger at rest is one sample.
    const int steps = std::clamp(static_cast<int>(std::ceil(length / spacing)), 0, kMaxSamples - 1);
    Engine::RaycastHit hit;
    for (int i = 0; i <= steps; ++i) {
        const float t = steps > 0 ? static_cast<float>(i) / static_cast<float>(steps) : 0.0f;
        const glm::vec2 point = from + (to - from) * t;
        if (!Engine::Physics::Raycast(camera.ScreenPointToRay(point), hit)) continue;
        PopItItem* bubble = hit.gameObject->GetComponent<PopItItem>();
        if (!bubble || bubble->IsUse()) continue;
        // Neighbouring rays often land on the same bubble, so the list is searched before adding.
        if (std::find(found.begin(), found.end(), bubble) == found.end()) found.push_back(bubble);
    }
}

std::vector<PopItItem*> PopItSweep::BubblesAlong(const Engine::Camera& camera, glm::vec2 from, glm::vec2 to) {
    return BubblesAlong(camera, from, to, SampleSpacing(camera));
}

int PopItSweep::PopAlong(const Engine::Camera& camera, glm::vec2 from, glm::vec2 to, float spacingPixels,
                         std::vector<PopItItem*>& buffer) {
    // Taken out of the buffer while popping: a pop's listeners could start another sweep into it.
    std::vector<PopItItem*> swept = std::move(buffer);
    // All rays are cast before the first pop, because Pop() switches a bubble's collider off and
    // would change what later rays hit.
    BubblesAlong(camera, from, to, spacingPixels, swept);
    int popped = 0;
    for (PopItItem* bubble : swept) {
        // An earlier pop of this slide may have ended the level or changed this bubble.
        if (bubble->IsUse() || bubble->IsEndLevel()) continue;
        bubble->Pop();
        ++popped;
    }
    // Hands the storage back for the next sweep, replacing whatever a nested sweep left there.
    buffer = std::move(swept);
    return popped;
}

int PopItSweep::PopAlong(const Engine::Camera& camera, glm::vec2 from, glm::vec2 to) {
    std::vector<PopItItem*> buffer;
    return PopAlong(camera, from, to, SlideSpacing(camera, glm::vec3(0.0f)), buffer);
}

float PopItSweep::SlideSpacing(const Engine::Camera& camera, const glm::vec3& planePoint) {
    const glm::vec3 a = camera.WorldToScreenPoint(planePoint);
    // Where one world unit covers 100 pixels, the 0.04 step comes out as 4 pixels.
    const glm::vec3 b = camera.WorldToScreenPoint(planePoint + glm::vec3(kSlideSampleSpacing, 0.0f, 0.0f));
    return glm::length(glm::vec2(b) - glm::vec2(a));
}

float PopItSweep::SampleSpacing(const Engine::Camera& camera) {
    float smallest = std::numeric_limits<float>::max();
    for (PopItItem* bubble : Engine::Runtime::Current().FindObjectsOfType<PopItItem>()) {
        const Engine::BoxCollider* box = bubble->BoxCollider();
        if (!box || !box->InWorld()) continue;
        const Engine::Transform& t = bubble->GetTransform();
        // A mirrored bubble has a negative scale, which would make the radius negative.
        const glm::vec3 scale = glm::abs(t.LossyScale());
        const float radius = 0.5f * std::min(box->Size().x * scale.x, box->Size().y * scale.y);
        const glm::vec3 centre = t.TransformPoint(box->Center());
        const glm::vec3 a = camera.WorldToScreenPoint(centre);
        // Stepping along the camera's own right axis shows the radius unforeshortened, however the
        // bubble is turned.
        const glm::vec3 b = camera.WorldToScreenPoint(centre + camera.GetTransform().Right() * radius);
        if (a.z <= 0.0f) continue;  // behind the camera
        smallest = std::min(smallest, glm::length(glm::vec2(b) - glm::vec2(a)));
    }
    if (smallest == std::numeric_limits<float>::max()) return kFallbackSpacingPixels;
    // A smallest radius of 12 pixels gives 6; one of 1.5 gives 1, not 0.75.
    return std::max(1.0f, 0.5f * smallest);
}
