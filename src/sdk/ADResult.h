#pragma once

#include <cstdint>

// What the ad layer reports for one advertisement.
enum class ADResult : std::int32_t {
    NotReady = -1,
    Success = 0,
    Failed = 1,
    // The player closed it before the countdown ended: not a success, and nothing to tell them.
    Closed = 2,
};

inline const char* ToString(ADResult result) {
    switch (result) {
        case ADResult::NotReady:
            return "NotReady";
        case ADResult::Success:
            return "Success";
        case ADResult::Failed:
            return "Failed";
        case ADResult::Closed:
            return "Closed";
    }
    return "?";
}
