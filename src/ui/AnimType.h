#pragma once

#include <functional>

namespace Quillmont::Core::Ui {

// What a UI element is doing, announced to the animation players listening to it. The values are
// stored in layouts, so they never change.
enum class AnimType {
    None = 0,
    Normal = 1,
    Pressed = 2,
    Disable = 3,
    Show = 4,
    Hide = 5,
    AdsAvailable = 6,
    AdsNotAvailable = 7,
};

// Told +1 when a play request starts and -1 when that request has ended; every start is matched by
// exactly one end, so a caller can count several players down to zero.
using PlayStateCallback = std::function<void(int)>;

}  // namespace Quillmont::Core::Ui
