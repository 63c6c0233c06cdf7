#pragma once

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace PointerTest {

// Logs every pointer event its object gets, as "down:name", into a shared list.
class Recorder : public Engine::Component,
                 public Engine::PointerDownHandler,
                 public Engine::PointerUpHandler,
                 public Engine::PointerClickHandler,
                 public Engine::PointerEnterHandler,
                 public Engine::PointerExitHandler {
public:
    explicit Recorder(std::vector<std::string>& log) : m_log(log) {}
    void OnPointerDown(const Engine::PointerEventData&) override { Log("down"); }
    void OnPointerUp(const Engine::PointerEventData&) override { Log("up"); }
    void OnPointerClick(const Engine::PointerEventData&) override { Log("click"); }
    void OnPointerEnter(const Engine::PointerEventData&) override { Log("enter"); }
    void OnPointerExit(const Engine::PointerEventData&) override { Log("exit"); }

private:
    void Log(const char* what) { m_log.push_back(std::string(what) + ":" + Name()); }
    std::vector<std::string>& m_log;
};

// A 1080x1920 screen with an overlay canvas at the reference size, so a canvas unit is a pixel and
// an element anchored at the canvas's bottom-left sits at its screen pixel position.
class PointerFixture : public ::testing::Test {
protected:
    PointerFixture() {
        Engine::Screen::Get().SetSize(1080, 1920);
        canvasObject = &rt.CreateGameObject("Canvas");
        canvas = &canvasObject->AddComponent<Engine::Canvas>();
    }

    // An image centred on screen pixel `center`.
    Engine::Image& Box(const char* name, glm::vec2 center, glm::vec2 size = {200, 100},
                       Engine::RectTransform* parent = nullptr) {
        Engine::RectTransform& p = parent ? *parent : canvas->GetRectTransform();
        auto& rect = Engine::RectTransform::Create(name, p);
        // Anchored at the parent's bottom-left: for a child of a box, `center` is then relative to
        // the box's lower-left corner.
        rect.SetPointAnchored({0, 0}, size, center);
        return rect.GetGameObject().AddComponent<Engine::Image>();
    }
    Engine::RectTransform& RectOf(Engine::Component& c) { return *c.GetComponent<Engine::RectTransform>(); }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) rt.Step(1 / 60.f);
    }
    // Steps until the script has been fed, plus one frame for a tap's delayed up.
    void Run() {
        while (!pointer.Idle()) Frames();
        Frames();
    }

    Engine::Runtime rt;
    Engine::ScriptedPointer pointer{rt};
    Engine::EventSystem& events = rt.Module<Engine::EventSystem>();
    Engine::GameObject* canvasObject = nullptr;
    Engine::Canvas* canvas = nullptr;
};

}  // namespace PointerTest
