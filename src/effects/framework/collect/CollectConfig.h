#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/assets/DataAsset.h"

namespace Quillmont::Core::Effects::CollectEffect {

// The tuning of a flight: how long items fly and wait, how the path bends, how they scale and
// spin. A data asset ("type": "CollectConfig"); every field is optional and defaults to a new
// asset's value:
//   "m_delayTime": [0.9, 1.4], "m_delayStartTime": [0, 0.3], "m_posPerp": [0.25, 0.75],
//   "m_lenghtPerp": [0, 0.2], "m_pathDirection": "LeftAndRight", "m_defaultScale": 1,
//   "m_needRotate": false, "m_rotate": [0, 1080],
//   "m_scaleProgress", "m_progressCurve": curves as [[time, value(, inTangent, outTangent)], ...]
//   (default: scale 1 throughout, progress the straight line from 0 to 1).
class CollectConfig : public Engine::DataAssetOf<CollectConfig> {
public:
    static constexpr const char* kTypeName = "CollectConfig";

    // The sideways direction a world item's path bends to, from the main camera's axes.
    enum class PathDirection {
        Left,
        Right,
        LeftAndRight,
        Up,
        Down,
        UpAndDown,
        Forward,
        Back,
        ForwardAndBack
    };

    // A range drawn uniformly, both ends included.
    class MinMaxValue {
    public:
        MinMaxValue() = default;
        MinMaxValue(float minValue, float maxValue) : m_minValue(minValue), m_maxValue(maxValue) {}
        float MinValue() const { return m_minValue; }
        float MaxValue() const { return m_maxValue; }
        float Draw() const;

    private:
        float m_minValue = 0.0f;
        float m_maxValue = 0.0f;
    };

    CollectConfig();

    void Read(Engine::JsonReader& reader) override;

    const MinMaxValue& DelayTime() const { return m_delayTime; }
    const MinMaxValue& DelayStartTime() const { return m_delayStartTime; }
    const MinMaxValue& PosPerp() const { return m_posPerp; }
    const MinMaxValue& LenghtPerp() const { return m_lenghtPerp; }
    PathDirection PathDir() const { return m_pathDirection; }
    const Engine::AnimationCurve& ScaleProgress() const { return m_scaleProgress; }
    float DefaultScale() const { return m_defaultScale; }
    const Engine::AnimationCurve& ProgressCurve() const { return m_progressCurve; }
    bool NeedRotate() const { return m_needRotate; }
    const MinMaxValue& Rotate() const { return m_rotate; }

    // For configs made in code.
    void SetDelayTime(MinMaxValue v) { m_delayTime = v; }
    void SetDelayStartTime(MinMaxValue v) { m_delayStartTime = v; }
    void SetPosPerp(MinMaxValue v) { m_posPerp = v; }
    void SetLenghtPerp(MinMaxValue v) { m_lenghtPerp = v; }
    void SetPathDirection(PathDirection d) { m_pathDirection = d; }
    void SetScaleProgress(Engine::AnimationCurve c) { m_scaleProgress = std::move(c); }
    void SetDefaultScale(float s) { m_defaultScale = s; }
    void SetProgressCurve(Engine::AnimationCurve c) { m_progressCurve = std::move(c); }
    void SetNeedRotate(bool r) { m_needRotate = r; }
    void SetRotate(MinMaxValue v) { m_rotate = v; }

private:
    MinMaxValue m_delayTime{0.9f, 1.4f};
    MinMaxValue m_delayStartTime{0.0f, 0.3f};
    MinMaxValue m_posPerp{0.25f, 0.75f};
    MinMaxValue m_lenghtPerp{0.0f, 0.2f};
    PathDirection m_pathDirection = PathDirection::LeftAndRight;
    Engine::AnimationCurve m_scaleProgress;
    float m_defaultScale = 1.0f;
    Engine::AnimationCurve m_progressCurve;
    bool m_needRotate = false;
    MinMaxValue m_rotate{0.0f, 1080.0f};
};

}  // namespace Quillmont::Core::Effects::CollectEffect
