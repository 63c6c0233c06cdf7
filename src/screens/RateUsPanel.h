#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/routines/RoutineHandle.h"
#include "ui/UiPanelBase.h"

namespace Engine {
class GameObject;
class Image;
}  // namespace Engine

namespace Quillmont::Core::Ui {
class ButtonController;
}

// Five stars, a rate button and a close cross that can be touched only after a delay. Four or
// five stars send the player to the store page; any rating closes the pop-up. Touches on the
// table are ignored from opening until the pop-up has gone.
class RateUsPanel : public Quillmont::Core::Ui::UiPanelBase {
public:
    static constexpr const char* kStorePage = "market://details?id=com.popfold.game";

    float crossColorAnimationDuration = 0.5f;

    struct Parts {
        std::vector<Quillmont::Core::Ui::ButtonController*> stars;
        Engine::Image* crossImage = nullptr;
        Quillmont::Core::Ui::ButtonController* rateButton = nullptr;
        glm::vec4 activeStar{1.0f};
        glm::vec4 nonActiveStar{1.0f};
    };
    void SetParts(const Parts& parts);

    void Init() override;
    void Hide(HideCompleted onCompleted) override;
    bool IsInAnimation() override { return m_inAnimation; }

    void SetStars(int index);
    void Rate();
    void Close();

    int UserRate() const { return userRate; }
    bool IsRateButtonAvailable() const { return isRateButtonAvailable; }
    bool IsCrossTouchable() const;
    // The star buttons, left to right.
    const std::vector<Engine::Handle<Quillmont::Core::Ui::ButtonController>>& Stars() const {
        return m_stars;
    }

private:
    std::vector<Engine::Handle<Quillmont::Core::Ui::ButtonController>> m_stars;
    Engine::Handle<Engine::Image> m_crossImage;
    Engine::Handle<Quillmont::Core::Ui::ButtonController> m_rateButton;
    glm::vec4 m_activeStar{1.0f};
    glm::vec4 m_nonActiveStar{1.0f};
    // The cross fades in to its layout colour.
    glm::vec4 m_crossColor{1.0f};
    int userRate = 0;
    bool isRateButtonAvailable = false;
    bool m_inAnimation = false;
    bool m_closing = false;
    Engine::RoutineHandle m_crossDelay;
};
