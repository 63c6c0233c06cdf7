#pragma once

namespace Quillmont::Core::Ui {

// Makes the UI values (anchored position, size, graphic colour, fill, canvas-group alpha) animatable
// by clip curves under their UI property names, so the clips of UI players can move and fade
// widgets. Names something else registered already are left alone. Safe to call again.
class UiAnimationBindings {
public:
    static void Register();
};

}  // namespace Quillmont::Core::Ui
