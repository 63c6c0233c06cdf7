#pragma once

#include <glm/glm.hpp>

#include "engine/core/Runtime.h"

namespace Engine {

// Size of the drawable area in pixels, origin bottom-left, and the part of it that no notch or
// rounded corner covers. The window backend keeps it current; headless runs use a portrait phone.
class Screen final : public RuntimeModule {
public:
    explicit Screen(Runtime&) {}

    static Screen& Get() { return Runtime::Current().Module<Screen>(); }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    glm::vec2 Size() const { return {static_cast<float>(m_width), static_cast<float>(m_height)}; }
    float Dpi() const { return m_dpi; }

    struct Rect {
        float x, y, width, height;
    };
    // The safe area; the whole screen unless a backend or a setting says otherwise.
    Rect SafeArea() const { return m_hasSafeArea ? m_safeArea : Rect{0, 0, Size().x, Size().y}; }

    void SetSize(int width, int height) {
        m_width = width > 0 ? width : 1;
        m_height = height > 0 ? height : 1;
    }
    void SetDpi(float dpi) { m_dpi = dpi; }
    void SetSafeArea(Rect rect) {
        m_safeArea = rect;
        m_hasSafeArea = true;
    }
    void ClearSafeArea() { m_hasSafeArea = false; }

private:
    int m_width = 1080;
    int m_height = 1920;
    float m_dpi = 160.0f;
    Rect m_safeArea{0, 0, 0, 0};
    bool m_hasSafeArea = false;
};

}  // namespace Engine
