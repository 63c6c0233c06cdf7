#pragma once

#include <cstdint>

// Strengths of an impact tick. The values are part of the feedback table's keys: keep them.
enum class ImpactFeedback : std::int32_t {
    Light = 0,
    Medium = 1,
    Heavy = 2,
    Soft = 3,
    Rigid = 4,
};

// Kinds of a notification buzz.
enum class NotificationFeedback : std::int32_t {
    Success = 0,
    Warning = 1,
    Error = 2,
};
