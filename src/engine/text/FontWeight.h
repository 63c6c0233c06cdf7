#pragma once

#include <string_view>

namespace Engine {

// Body text is regular; titles and buttons are bold.
enum class FontWeight { Regular, Bold };

constexpr std::string_view FontWeightName(FontWeight weight) {
    return weight == FontWeight::Bold ? "bold" : "regular";
}

}  // namespace Engine
