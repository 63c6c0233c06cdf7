#pragma once

#include <iterator>
#include <ranges>
#include <vector>

#include "engine/log/Log.h"
#include "engine/random/Random.h"

namespace Quillmont::Core {

class IEnumerableExtensions {
public:
    // A uniformly drawn element, from the engine's shared generator. An empty sequence logs
    // "Range is zero!" and gives a value-initialised element. A sequence without indexing is
    // copied first.
    template <std::ranges::input_range R>
    static std::ranges::range_value_t<R> PickRandom(R&& sequence) {
        if constexpr (std::ranges::random_access_range<R> && std::ranges::sized_range<R>) {
            return PickFrom(sequence);
        } else {
            std::vector<std::ranges::range_value_t<R>> list(std::ranges::begin(sequence),
                                                            std::ranges::end(sequence));
            return PickFrom(list);
        }
    }

private:
    template <class List>
    static std::ranges::range_value_t<List> PickFrom(List& list) {
        const auto count = std::ranges::size(list);
        if (count == 0) {
            Engine::Log::Error("Range is zero!");
            return {};
        }
        const int index = Engine::Random::Range(0, static_cast<int>(count));
        return *(std::ranges::begin(list) + index);
    }
};

}  // namespace Quillmont::Core
