/*
 * Runs a small state machine per layer and turns the playing states into a scale, spin and bob on
 * the object's transform. Configure fills the states and transitions, Start records the base pose,
 * and Update passes the frame's time to Advance. Advance takes the transitions whose parameters
 * match, moves the layer clocks on and has ApplyPose write the result. Layers refer to states by
 * index into m_States, so reordering or removing states while layers exist changes what they play.
 */
#include "engine/render/Animator.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace vh::engine
{

namespace
{
// Has static lifetime so that CurrentState can return a reference even when there is no state to
// name.
const std::string kNoState;

// Keep this list in step with Holds, which treats whatever it does not test by name as "equals".
bool KnownCondition(const std::string& when)
{
    return when == "true" || when == "false" || when == "trigger" || when == "greater" || when == "less" ||
           when == "equals";
}
} // namespace

// Copies the setup and the parameters but not the layers or the base pose. The copy therefore
// begins in its first states and records its own pose in Start.
Animator::Animator(const Animator& other)
    : Component(other), m_States(other.m_States), m_Transitions(other.m_Transitions),
      m_LayerWeights(other.m_LayerWeights), m_Parameters(other.m_Parameters)
{
}

// States are read before transitions because each transition's m_To is looked up among them.
// Entries are appended to the lists, not substituted for what is there.
void Animator::Configure(const Config& c)
{
    if (const nlohmann::json* list = c.Raw("m_States"))
    {
        if (!list->is_array())
            c.Fail("m_States", "expected a list of states");
        else
            for (const nlohmann::json& item : *list)
            {
                const Config entry = c.Element(item, "m_States");
                State state;
                entry.Read("m_Name", state.m_Name);
                entry.Read("m_Layer", state.m_Layer);
                entry.Read("m_Pulse", state.m_Pulse);
                entry.Read("m_PulseSpeed", state.m_PulseSpeed);
                entry.Read("m_Spin", state.m_Spin);
                entry.Read("m_Bob", state.m_Bob);
                if (state.m_Name.empty())
                    c.Fail("m_States", "a state has no m_Name");
                // The layer number is used directly as an index into m_Layers.
                if (state.m_Layer < 0 || state.m_Layer > 7)
                    c.Fail("m_States", "m_Layer must be 0..7");
                // Must follow the reads above, since it reports the keys that none of them asked
                // for, such as a misspelled one.
                for (const std::string& field : entry.UnreadFields())
                    c.Fail("m_States", "a state has no field '" + field + "'");
                m_States.push_back(std::move(state));
            }
    }
    if (const nlohmann::json* list = c.Raw("m_Transitions"))
    {
        if (!list->is_array())
            c.Fail("m_Transitions", "expected a list of transitions");
        else
            for (const nlohmann::json& item : *list)
            {
                const Config entry = c.Element(item, "m_Transitions");
                Transition t;
                entry.Read("m_From", t.m_From);
                entry.Read("m_To", t.m_To);
                entry.Read("m_Parameter", t.m_Parameter);
                entry.Read("m_When", t.m_When);
                entry.Read("m_Value", t.m_Value);
                const bool known =
                    std::any_of(m_States.begin(), m_States.end(), [&](const State& s) { return s.m_Name == t.m_To; });
                if (!known)
                    c.Fail("m_Transitions", "no state is named '" + t.m_To + "'");
                if (!KnownCondition(t.m_When))
                    c.Fail("m_Transitions", "m_When must be true, false, trigger, greater, less or equals");
                for (const std::string& field : entry.UnreadFields())
                    c.Fail("m_Transitions", "a transition has no field '" + field + "'");
                m_Transitions.push_back(std::move(t));
            }
    }
    c.Read("m_LayerWeights", m_LayerWeights);
}

// ApplyPose works from this recorded pose rather than the current one, so offsets do not pile up
// from frame to frame. Until m_HasBase is set it leaves the transform alone.
void Animator::Start()
{
    const Transform& t = GetTransform();
    m_BasePosition = t.LocalPosition();
    m_BaseRotation = t.LocalRotation();
    m_BaseScale = t.LocalScale();
    m_HasBase = true;
    EnsureLayers();
}

void Animator::Update() { Advance(Time::Delta()); }

// Finds or creates a parameter. Changing its kind keeps the other stored values: SetFloat with 3
// followed by SetBool with true on one name leaves number 3 beside the set flag. The reference
// stays valid when more parameters are added, as map entries do not move.
Animator::Parameter& Animator::Put(std::string_view name, ParameterType type)
{
    auto it = m_Parameters.find(name);
    if (it == m_Parameters.end())
        it = m_Parameters.emplace(std::string(name), Parameter{type, 0.f, false}).first;
    else if (it->second.type != type)
    {
        Log::Warning("Animator on " + GetGameObject().Path() + ": parameter '" + std::string(name) +
                     "' changes its kind");
        it->second.type = type;
    }
    return it->second;
}

// Unlike Put, a lookup here does not create the parameter.
const Animator::Parameter* Animator::Get(std::string_view name) const
{
    auto it = m_Parameters.find(name);
    return it == m_Parameters.end() ? nullptr : &it->second;
}

void Animator::SetFloat(std::string_view name, float value) { Put(name, ParameterType::Float).number = value; }
void Animator::SetInteger(std::string_view name, int value)
{
    // Stored as a float, which is exact for whole numbers up to 16,777,216 in size.
    Put(name, ParameterType::Int).number = static_cast<float>(value);
}
void Animator::SetBool(std::string_view name, bool value) { Put(name, ParameterType::Bool).flag = value; }
// Stays set across frames until a "trigger" transition consumes it or the flag is cleared by a
// setter.
void Animator::SetTrigger(std::string_view name) { Put(name, ParameterType::Trigger).flag = true; }
void Animator::ResetTrigger(std::string_view name) { Put(name, ParameterType::Trigger).flag = false; }

float Animator::GetFloat(std::string_view name) const
{
    const Parameter* p = Get(name);
    return p ? p->number : 0.f;
}
int Animator::GetInteger(std::string_view name) const
{
    const Parameter* p = Get(name);
    // Rounds to the nearest whole number, so a stored 2.6 reads as 3.
    return p ? static_cast<int>(std::lround(p->number)) : 0;
}
bool Animator::GetBool(std::string_view name) const
{
    const Parameter* p = Get(name);
    return p && p->flag;
}
bool Animator::HasParameter(std::string_view name) const { return Get(name) != nullptr; }

// Grows m_Layers to cover both the weights and the highest layer used by a state; it does not
// shrink them. States on layers 0 and 2 with no weights give three layers, of which layer 1 keeps
// state -1. It is called before m_Layers is indexed by a state's layer.
void Animator::EnsureLayers()
{
    int layers = static_cast<int>(m_LayerWeights.size());
    for (const State& s : m_States)
        layers = std::max(layers, s.m_Layer + 1);
    if (static_cast<int>(m_Layers.size()) >= layers)
        return;
    m_Layers.resize(static_cast<std::size_t>(layers));
    // A layer starts in its first state.
    for (std::size_t i = 0; i < m_States.size(); ++i)
    {
        Layer& layer = m_Layers[static_cast<std::size_t>(m_States[i].m_Layer)];
        // Only a layer without a state is filled, so layers already playing keep their state when
        // others are added.
        if (layer.state < 0)
            layer.state = static_cast<int>(i);
    }
}

void Animator::SetLayerWeight(int layer, float weight)
{
    if (layer < 0 || layer > 7)
        return;
    if (static_cast<int>(m_LayerWeights.size()) <= layer)
        m_LayerWeights.resize(static_cast<std::size_t>(layer) + 1, 1.f);
    m_LayerWeights[static_cast<std::size_t>(layer)] = std::clamp(weight, 0.f, 1.f);
    EnsureLayers();
}

float Animator::GetLayerWeight(int layer) const
{
    if (layer < 0 || layer >= static_cast<int>(m_LayerWeights.size()))
        return 1.f;
    return m_LayerWeights[static_cast<std::size_t>(layer)];
}

// Computed from the setup as well, so it is also right before m_Layers has been filled.
int Animator::LayerCount() const
{
    int layers = std::max(static_cast<int>(m_LayerWeights.size()), static_cast<int>(m_Layers.size()));
    for (const State& s : m_States)
        layers = std::max(layers, s.m_Layer + 1);
    return layers;
}

// The reference points into m_States, so it does not outlast a change to that list.
const std::string& Animator::CurrentState(int layer) const
{
    if (layer >= 0 && layer < static_cast<int>(m_Layers.size()) && m_Layers[static_cast<std::size_t>(layer)].state >= 0)
        return m_States[static_cast<std::size_t>(m_Layers[static_cast<std::size_t>(layer)].state)].m_Name;
    // Before Start the first state of the layer is the current one.
    for (const State& s : m_States)
        if (s.m_Layer == layer)
            return s.m_Name;
    return kNoState;
}

bool Animator::IsInState(std::string_view name, int layer) const { return CurrentState(layer) == name; }

float Animator::StateTime(int layer) const
{
    if (layer < 0 || layer >= static_cast<int>(m_Layers.size()))
        return 0.f;
    return m_Layers[static_cast<std::size_t>(layer)].time;
}

// Takes the first state of that name and restarts its clock even if it is already playing.
// Parameters are untouched, and the object moves only at the next Advance.
bool Animator::Play(std::string_view name)
{
    EnsureLayers();
    for (std::size_t i = 0; i < m_States.size(); ++i)
        if (m_States[i].m_Name == name)
        {
            Layer& layer = m_Layers[static_cast<std::size_t>(m_States[i].m_Layer)];
            layer.state = static_cast<int>(i);
            layer.time = 0.f;
            return true;
        }
    return false;
}

// Not const, because a trigger is consumed here. A parameter that was never set satisfies only
// "false": "less" than 5 fails, although GetFloat would report 0.
bool Animator::Holds(const Transition& t)
{
    auto it = m_Parameters.find(t.m_Parameter);
    if (it == m_Parameters.end())
        return t.m_When == "false";
    Parameter& p = it->second;
    if (t.m_When == "true")
        return p.flag;
    if (t.m_When == "false")
        return !p.flag;
    if (t.m_When == "trigger")
    {
        // A flag set with SetBool does not count as a trigger.
        if (!p.flag || p.type != ParameterType::Trigger)
            return false;
        p.flag = false;
        return true;
    }
    if (t.m_When == "greater")
        return p.number > t.m_Value;
    if (t.m_When == "less")
        return p.number < t.m_Value;
    // Exact comparison, which suits whole numbers better than computed floats.
    return p.number == t.m_Value;
}

// Transitions run in list order and see the switches made before them. With A to B listed ahead of
// B to C, one call can go from A to C; in the reverse order it takes two.
void Animator::Advance(float seconds)
{
    EnsureLayers();
    for (const Transition& t : m_Transitions)
    {
        auto to = std::find_if(m_States.begin(), m_States.end(), [&](const State& s) { return s.m_Name == t.m_To; });
        if (to == m_States.end())
            continue;
        Layer& layer = m_Layers[static_cast<std::size_t>(to->m_Layer)];
        const std::string& current =
            layer.state >= 0 ? m_States[static_cast<std::size_t>(layer.state)].m_Name : kNoState;
        // Tested before Holds so that a transition that cannot be taken does not use up its
        // trigger. It also stops a state from restarting itself while its condition stays true.
        if (current == t.m_To || (!t.m_From.empty() && t.m_From != current))
            continue;
        if (Holds(t))
        {
            layer.state = static_cast<int>(to - m_States.begin());
            layer.time = 0.f;
        }
    }
    // Runs after the transitions, so a state just entered already counts this step. Negative time
    // is treated as 0.
    for (Layer& layer : m_Layers)
        layer.time += std::max(seconds, 0.f);
    ApplyPose();
}

// Sums the weighted motion of all playing layers. With weight 0.5, m_Pulse 0.2, m_PulseSpeed 1 and
// time 0.25 the wave is 1 and the scale 1 + 0.1 = 1.1.
void Animator::ApplyPose()
{
    if (!m_HasBase)
        return;
    float scale = 1.f;
    float spin = 0.f;
    float bob = 0.f;
    for (std::size_t i = 0; i < m_Layers.size(); ++i)
    {
        if (m_Layers[i].state < 0)
            continue;
        const State& s = m_States[static_cast<std::size_t>(m_Layers[i].state)];
        const float weight = GetLayerWeight(static_cast<int>(i));
        // Zero at time 0, so the pulse and the bob start from the base pose.
        const float wave = std::sin(2.f * Math::Pi * s.m_PulseSpeed * m_Layers[i].time);
        scale += weight * s.m_Pulse * wave;
        bob += weight * s.m_Bob * wave;
        spin += weight * s.m_Spin * m_Layers[i].time;
    }
    Transform& t = GetTransform();
    t.SetLocalScale(m_BaseScale * scale);
    // The bob follows the base up axis, not the spun one, so spinning does not swing it sideways.
    // The spin is multiplied on the right, which turns the object about its own forward axis.
    t.SetLocalPositionAndRotation(m_BasePosition + (m_BaseRotation * Math::Up()) * bob,
                                  m_BaseRotation * Math::Euler(0.f, 0.f, spin));
}

} // namespace vh::engine
