#pragma once

#include <cstdint>

// The role of one element of the publisher overlay.
enum class OrvCanvasType : std::int32_t {
    other = 0,        // the advert rectangles and the test button
    feedbackBtn = 1,  // opens the feedback window, on some store channels
    feedbackWin = 2,
    oppoCenter = 3,  // the more-games button
    tips = 4,        // the toast
    exit = 5,        // the exit pop-up
};
