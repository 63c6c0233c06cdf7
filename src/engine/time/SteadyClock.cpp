/*
 * Reads the standard library's monotonic clock as seconds in a double.
 */
#include <chrono>

#include "engine/time/Clock.h"

namespace Engine {

double SteadyClock::NowSeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace Engine
