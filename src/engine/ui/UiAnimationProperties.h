#pragma once

namespace Engine {

// Makes the UI values (anchored position, size, graphic colour, fill, canvas-group alpha)
// animatable by clip curves under their UI property names ("anchoredPosition.x", "color.a",
// "fillAmount", "alpha"), so any clip player or animator can move and fade widgets. Registered when
// the UI toolkit is linked in, before any player binds a clip; names registered already by
// something else are left alone. Safe to call again.
class UiAnimationProperties {
public:
    static void Register();
};

}  // namespace Engine
