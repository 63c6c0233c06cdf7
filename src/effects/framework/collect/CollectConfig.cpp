/*
 * Reads a flight's tuning from a data asset and draws random values from its ranges. Read
 * overwrites only the fields that are present, so the others keep the values given by the
 * constructor and the member initialisers. Ranges are checked as they are read, and the flight
 * time once more at the end.
 */
#include "effects/framework/collect/CollectConfig.h"

#include <vector>

#include "engine/anim/AnimationCurveReader.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "engine/random/Random.h"

namespace Quillmont::Core::Effects::CollectEffect {

POPFOLD_DATA_ASSET(CollectConfig, CollectConfig::kTypeName)

namespace {

CollectConfig::MinMaxValue ReadRange(const Engine::JsonReader& reader) {
    if (reader.Size() != 2) reader.Fail("[min, max]");
    const float lo = reader.Index(0).Float();
    const float hi = reader.Index(1).Float();
    // Equal ends pass and give a fixed value: [0.5, 0.5] is accepted, [0.5, 0.2] is refused.
    if (hi < lo) reader.Fail("[min, max] with min no greater than max");
    return {lo, hi};
}

}  // namespace

float CollectConfig::MinMaxValue::Draw() const {
    // Each call draws afresh, so a caller that needs one value for a whole flight has to keep the
    // result.
    return Engine::Random::Range(m_minValue, m_maxValue);
}

CollectConfig::CollectConfig()
    : m_scaleProgress(Engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f)),
      m_progressCurve(Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)) {}

void CollectConfig::Read(Engine::JsonReader& reader) {
    if (auto f = reader.Optional("m_delayTime")) m_delayTime = ReadRange(*f);
    if (auto f = reader.Optional("m_delayStartTime")) m_delayStartTime = ReadRange(*f);
    if (auto f = reader.Optional("m_posPerp")) m_posPerp = ReadRange(*f);
    // Keys are matched exactly as spelled here; a field under another spelling is not read and the
    // default stays.
    if (auto f = reader.Optional("m_lenghtPerp")) m_lenghtPerp = ReadRange(*f);
    if (auto f = reader.Optional("m_rotate")) m_rotate = ReadRange(*f);
    if (auto f = reader.Optional("m_pathDirection")) {
        m_pathDirection = f->Enum<PathDirection>({{"Left", PathDirection::Left},
                                                  {"Right", PathDirection::Right},
                                                  {"LeftAndRight", PathDirection::LeftAndRight},
                                                  {"Up", PathDirection::Up},
                                                  {"Down", PathDirection::Down},
                                                  {"UpAndDown", PathDirection::UpAndDown},
                                                  {"Forward", PathDirection::Forward},
                                                  {"Back", PathDirection::Back},
                                                  {"ForwardAndBack", PathDirection::ForwardAndBack}});
    }
    if (auto f = reader.Optional("m_scaleProgress")) m_scaleProgress = Engine::ReadAnimationCurve(*f);
    if (auto f = reader.Optional("m_progressCurve")) m_progressCurve = Engine::ReadAnimationCurve(*f);
    if (auto f = reader.Optional("m_defaultScale")) m_defaultScale = f->Float();
    if (auto f = reader.Optional("m_needRotate")) m_needRotate = f->Bool();
    // Checking the minimum covers the whole range, as ReadRange has made sure the maximum is no
    // smaller. The default minimum of 0.9 passes, so an asset without this field is accepted.
    // Values set in code through SetDelayTime do not come through this check.
    if (m_delayTime.MinValue() <= 0.0f) reader.Field("m_delayTime").Fail("a flight time above 0 s");
}

}  // namespace Quillmont::Core::Effects::CollectEffect
