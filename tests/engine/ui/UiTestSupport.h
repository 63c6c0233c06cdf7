#pragma once

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace UiTest {

// Where a UI instance's unit quad lands on screen through the frame's UI pass: pixel min and max.
struct PixelBox {
    glm::vec2 min, max;
};

inline glm::vec2 ToPixels(const Engine::RenderFrame& f, const glm::mat4& instance, glm::vec2 corner) {
    const glm::vec4 clip = f.uiProjection * f.uiView * instance * glm::vec4(corner, 0.0f, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return (ndc * 0.5f + 0.5f) * glm::vec2(f.width, f.height);
}

inline PixelBox OnScreen(const Engine::RenderFrame& f, const glm::mat4& instance) {
    const glm::vec2 a = ToPixels(f, instance, {-0.5f, -0.5f});
    const glm::vec2 b = ToPixels(f, instance, {0.5f, 0.5f});
    return {glm::min(a, b), glm::max(a, b)};
}

// A runtime with a 1080x1920 screen (the reference size, so one canvas unit is one pixel) and
// an overlay canvas.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        Engine::Screen::Get().SetSize(1080, 1920);
        canvasObject = &rt.CreateGameObject("Canvas");
        canvas = &canvasObject->AddComponent<Engine::Canvas>();
    }

    Engine::RectTransform& Root() { return canvas->GetRectTransform(); }
    // A point-anchored element at the parent's centre.
    Engine::RectTransform& Element(const char* name, Engine::RectTransform& parent, glm::vec2 size,
                                   glm::vec2 position = {0, 0}) {
        auto& r = Engine::RectTransform::Create(name, parent);
        r.SetSizeDelta(size);
        r.SetAnchoredPosition(position);
        return r;
    }

    const Engine::RenderFrame& Gather() {
        Engine::RenderSystem::Get().Gather();
        return Engine::RenderSystem::Get().LastFrame();
    }

    Engine::Camera& AddCamera(const char* name = "Main Camera") {
        auto& cam = rt.CreateGameObject(name).AddComponent<Engine::Camera>();
        return cam;
    }

    Engine::Runtime rt;
    Engine::GameObject* canvasObject = nullptr;
    Engine::Canvas* canvas = nullptr;
};

}  // namespace UiTest
