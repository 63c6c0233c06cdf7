/*
 * Reads one reward's kind and amount, turning the JSON text into an enumerator and the JSON number
 * into an unsigned 32-bit count.
 */
#include "progression/RewardItemBase.h"

#include <cmath>
#include <limits>

#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"

POPFOLD_DATA_ASSET(Quillmont::Core::RewardItemBase, Quillmont::Core::RewardItemBase::kTypeName)

namespace Quillmont::Core {

namespace {

// Reads through a double, which holds every 32-bit whole number exactly, so bad values can be
// recognised before the cast: 2.5 differs from its floor 2, and 4294967296 exceeds kMax. Casting
// an out-of-range double would be undefined behaviour.
std::uint32_t ReadCount(const Engine::JsonReader& field) {
    constexpr double kMax = std::numeric_limits<std::uint32_t>::max();
    const double value = field.Double();
    if (value < 0 || value > kMax || std::floor(value) != value) {
        field.Fail("a whole number from 0 to 4294967295");
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace

// A field that is absent leaves its member untouched, so a new record keeps None and 1.
void RewardItemBase::Read(Engine::JsonReader& reader) {
    if (auto type = reader.Optional("rewardType")) {
        m_rewardType = type->Enum<::Quillmont::Core::RewardType>({{"None", RewardType::None},
                                                                  {"Soft", RewardType::Soft},
                                                                  {"Hard", RewardType::Hard},
                                                                  {"Special", RewardType::Special}});
    }
    if (auto count = reader.Optional("count")) m_count = ReadCount(*count);
}

}  // namespace Quillmont::Core
