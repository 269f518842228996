#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vh::engine
{

// Named states, switched by parameters that game code sets, each moving its object with a simple procedural
// motion relative to the pose the object had when the animator started: a pulse of its scale, a spin about
// its forward axis, a bob along its up axis. States sit on layers; each layer plays one state at a time, and
// its weight (0..1) scales that state's motion. Parameters are floats, whole numbers, flags and triggers (a
// flag that one transition consumes). A parameter is made by its first Set; reading one never set gives 0 /
// false.
class Animator : public Component
{
public:
    enum class ParameterType
    {
        Float,
        Int,
        Bool,
        Trigger,
    };

    struct State
    {
        std::string m_Name;
        int m_Layer = 0;
        float m_Pulse = 0.f;      // share of the scale added and taken at the peaks
        float m_PulseSpeed = 1.f; // cycles per second, for the pulse and the bob
        float m_Spin = 0.f;       // degrees per second
        float m_Bob = 0.f;        // units along the object's up axis at the peaks
    };

    // Taken from `m_From` (empty: from any other state of the layer) to `m_To` when the condition holds:
    // "true"/"false" test a flag, "trigger" a trigger (and consumes it), "greater"/"less"/"equals" compare a
    // float or whole-number parameter with m_Value.
    struct Transition
    {
        std::string m_From;
        std::string m_To;
        std::string m_Parameter;
        std::string m_When = "true";
        float m_Value = 0.f;
    };

    std::vector<State> m_States;
    std::vector<Transition> m_Transitions;
    // Per layer; missing layers weigh 1.
    std::vector<float> m_LayerWeights;

    Animator() = default;
    Animator(const Animator& other);

    void Configure(const Config& config) override;
    void Start() override;
    void Update() override;

    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    // Flags and triggers that are set.
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;
    int LayerCount() const;

    // The state a layer plays ("" when the layer has none).
    const std::string& CurrentState(int layer = 0) const;
    bool IsInState(std::string_view name, int layer = 0) const;
    // Seconds the layer has played its current state.
    float StateTime(int layer = 0) const;
    // Switches the layer of that state to it at once; false when no state has that name.
    bool Play(std::string_view name);

    // Takes the transitions that hold and moves the object (what Update does with the frame's time).
    void Advance(float seconds);

private:
    struct Parameter
    {
        ParameterType type = ParameterType::Float;
        float number = 0.f;
        bool flag = false;
    };
    struct Layer
    {
        int state = -1;
        float time = 0.f;
    };

    Parameter& Put(std::string_view name, ParameterType type);
    const Parameter* Get(std::string_view name) const;
    bool Holds(const Transition& transition);
    void EnsureLayers();
    void ApplyPose();

    std::map<std::string, Parameter, std::less<>> m_Parameters;
    std::vector<Layer> m_Layers;
    bool m_HasBase = false;
    Vector3 m_BasePosition{0.f};
    Quaternion m_BaseRotation{1.f, 0.f, 0.f, 0.f};
    Vector3 m_BaseScale{1.f};
};

} // namespace vh::engine
