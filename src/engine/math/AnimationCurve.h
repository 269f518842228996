#pragma once

#include <vector>

namespace vh::engine
{

struct Keyframe
{
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;
};

// A curve of keys evaluated with cubic Hermite segments; outside the keys it holds the end values.
class AnimationCurve
{
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float value);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    void AddKey(const Keyframe& key);
    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const { return m_Keys; }
    bool Empty() const { return m_Keys.empty(); }

private:
    std::vector<Keyframe> m_Keys;
};

} // namespace vh::engine
