#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;

// Thrown for an unknown property name, a value of the wrong size, or a target without the
// component the property lives on.
class UiPropertyError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A property bound to one object: components() values, read and written as the first
// components of a vec4. The accessors hold handles, so they do nothing (get gives zeros) once the
// component is gone.
struct UiPropertyBinding {
    int components = 0;
    std::function<glm::vec4()> get;
    std::function<void(const glm::vec4&)> set;
    explicit operator bool() const { return components > 0; }
};

// UI values by name, for animation clips and data-driven tweens:
//   anchoredPosition (2), anchoredPosition.x, anchoredPosition.y     RectTransform
//   sizeDelta (2), sizeDelta.x, sizeDelta.y                          RectTransform
//   localScale (3), localScale.x, .y, .z, localEulerAngles.z        Transform
//   color (4), color.r, .g, .b, .a                                   the object's first Graphic
//   fillAmount                                                        Image
//   alpha                                                             CanvasGroup
//   active (1 or 0; set: above 0.5 is active)                         the GameObject
namespace UiProperties {

// Names known, in the order above.
const std::vector<std::string_view>& Names();
// The number of values of a property; 0 when the name is unknown.
int ComponentCount(std::string_view property);

// Resolves once, for code that writes every frame. Throws UiPropertyError.
UiPropertyBinding Bind(GameObject& target, std::string_view property);

// One-off writes. A float fits one-value properties, a vec2 two-value ones and a vec3 three;
// a vec4 fits any (its first components are used). Throws UiPropertyError.
void Set(GameObject& target, std::string_view property, float value);
void Set(GameObject& target, std::string_view property, const glm::vec2& value);
void Set(GameObject& target, std::string_view property, const glm::vec3& value);
void Set(GameObject& target, std::string_view property, const glm::vec4& value);
// The property's values in the first components. Throws UiPropertyError.
glm::vec4 Get(GameObject& target, std::string_view property);
float GetFloat(GameObject& target, std::string_view property);

}  // namespace UiProperties

}  // namespace Engine
