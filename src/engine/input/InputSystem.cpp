/*
 * Gathers what the input sources write and turns it, once per frame, into the state the game
 * reads. The setters record values, holders and pulses; BeginFrame then combines them, and most
 * getters return what it stored, so a write shows from the next BeginFrame on. The pointer
 * position and GetAxisSource are exceptions and show a write at once. Input forwards static calls
 * to the current engine's system.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

namespace vh::engine
{

void InputSystem::BeginFrame(Engine& engine)
{
    m_Frame = engine.GetTime().frame;
    const float dt = engine.GetTime().unscaledDelta;
    for (auto& [name, axis] : m_Axes)
    {
        float sum = 0.f;
        for (auto& [source, value] : axis.sources)
            sum += value;
        // Keyboard 1 and stick 0.6 add up to 1.6 and are cut to 1. Unsmoothed axes carry amounts,
        // such as a mouse movement of 25, and keep the full sum.
        axis.raw = axis.unsmoothed ? sum : Math::Clamp(sum, -1.f, 1.f);
        if (axis.unsmoothed)
        {
            axis.smoothed = axis.raw;
            continue;
        }
        // Reversing snaps through zero at once, as a stick let go and pushed the other way would.
        if (axis.raw != 0.f && axis.smoothed != 0.f && (axis.raw > 0.f) != (axis.smoothed > 0.f))
            axis.smoothed = 0.f;
        // Gravity applies on the way back to 0, sensitivity otherwise. At the default 3 and a
        // frame of 0.02 s the step is 0.06, so going from 0 to 1 takes 17 frames.
        const float rate = axis.raw == 0.f ? m_Gravity : m_Sensitivity;
        axis.smoothed = Math::MoveTowards(axis.smoothed, axis.raw, rate * dt);
    }
    for (auto& [name, b] : m_Buttons)
        UpdateButton(b, m_Frame);
    for (auto& [code, b] : m_Keys)
        UpdateButton(b, m_Frame);
    m_PointerDelta = m_PendingPointerDelta;
    m_PendingPointerDelta = Vector2(0.f);
    // Copied before the ended touches are removed below, so that the game sees their last phase
    // for this one frame.
    m_Touches = m_PendingTouches;
    // A finger that ended is reported once.
    std::erase_if(m_PendingTouches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : m_PendingTouches)
    {
        // Until a source calls SetTouches again, a finger still down reads as resting: no
        // movement, and neither Began nor Moved a second time.
        t.deltaPosition = Vector2(0.f);
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved)
            t.phase = TouchPhase::Stationary;
    }
}

void InputSystem::UpdateButton(Button& b, std::uint64_t frame)
{
    bool held = !b.holders.empty();
    // The old pulse is ended before a new one is taken up, so one press lasts exactly one update.
    // PressButton before frame 10 gives down in frame 10 and, with no holder, up in frame 11.
    if (b.pulseActive)
        b.pulseActive = false;
    if (b.pulse)
    {
        b.pulse = false;
        b.pulseActive = true;
    }
    held = held || b.pulseActive;
    // Both edges compare with the state of the previous update, so b.held may be overwritten only
    // after them.
    if (held && !b.held)
        b.downFrame = frame;
    if (!held && b.held)
        b.upFrame = frame;
    b.held = held;
}

const InputSystem::Button* InputSystem::FindButton(const std::string& name) const
{
    // Looked up with find, not [], so asking for an unknown name does not create a button that
    // ButtonNames would then list.
    auto it = m_Buttons.find(name);
    return it == m_Buttons.end() ? nullptr : &it->second;
}

const InputSystem::Button* InputSystem::FindKey(KeyCode key) const
{
    auto it = m_Keys.find(static_cast<int>(key));
    return it == m_Keys.end() ? nullptr : &it->second;
}

float InputSystem::GetAxis(const std::string& name) const
{
    auto it = m_Axes.find(name);
    return it == m_Axes.end() ? 0.f : it->second.smoothed;
}

float InputSystem::GetAxisRaw(const std::string& name) const
{
    auto it = m_Axes.find(name);
    return it == m_Axes.end() ? 0.f : it->second.raw;
}

float InputSystem::GetAxisSource(const std::string& name, const std::string& source) const
{
    auto it = m_Axes.find(name);
    if (it == m_Axes.end())
        return 0.f;
    auto found = it->second.sources.find(source);
    return found == it->second.sources.end() ? 0.f : found->second;
}

void InputSystem::SetDefaultBindings(InputBindings bindings)
{
    // The copy has to come first, because the next line moves `bindings` away.
    m_DefaultBindings = bindings;
    SetBindings(std::move(bindings));
}

void InputSystem::SetBindings(InputBindings bindings)
{
    m_Bindings = std::move(bindings);
    // Mouse movement and sticks with a speed deliver per-frame amounts, which clamping to 1 and
    // smoothing would distort.
    for (const AxisBinding& a : m_Bindings.axes)
        if (!a.mouse.empty() || a.gamepadSpeed > 0.f)
            SetAxisUnsmoothed(a.name);
    ++m_BindingsVersion;
}

bool InputSystem::TakePress(DevicePress& out)
{
    // Without a waiting press `out` is left untouched.
    if (!m_HasPress)
        return false;
    out = std::move(m_LastPress);
    m_HasPress = false;
    return true;
}

bool InputSystem::GetButton(const std::string& name) const
{
    const Button* b = FindButton(name);
    return b && b->held;
}

bool InputSystem::GetButtonDown(const std::string& name) const
{
    const Button* b = FindButton(name);
    // downFrame starts at 0, so without the held test a known but unpressed button would read as
    // down while m_Frame is 0.
    return b && b->held && b->downFrame == m_Frame;
}

bool InputSystem::GetButtonUp(const std::string& name) const
{
    const Button* b = FindButton(name);
    return b && !b->held && b->upFrame == m_Frame;
}

bool InputSystem::GetKey(KeyCode key) const
{
    const Button* b = FindKey(key);
    return b && b->held;
}

bool InputSystem::GetKeyDown(KeyCode key) const
{
    const Button* b = FindKey(key);
    return b && b->held && b->downFrame == m_Frame;
}

bool InputSystem::GetKeyUp(KeyCode key) const
{
    const Button* b = FindKey(key);
    return b && !b->held && b->upFrame == m_Frame;
}

void InputSystem::SetAxisUnsmoothed(const std::string& name) { m_Axes[name].unsmoothed = true; }

void InputSystem::SetAxis(const std::string& name, float value, const std::string& source)
{
    // The value stays until the same source writes again or is cleared, so a source of per-frame
    // amounts must also write the 0 when movement stops.
    m_Axes[name].sources[source] = value;
}

void InputSystem::SetButton(const std::string& name, bool held, const std::string& source)
{
    // Holders are a set of sources: if the keyboard and a script both hold a button, one letting
    // go leaves it held, and repeated calls by one source count once.
    auto& holders = m_Buttons[name].holders;
    if (held)
        holders.insert(source);
    else
        holders.erase(source);
}

void InputSystem::PressButton(const std::string& name) { m_Buttons[name].pulse = true; }

void InputSystem::SetKey(KeyCode key, bool held, const std::string& source)
{
    auto& holders = m_Keys[static_cast<int>(key)].holders;
    if (held)
        holders.insert(source);
    else
        holders.erase(source);
}

void InputSystem::PressKey(KeyCode key) { m_Keys[static_cast<int>(key)].pulse = true; }

void InputSystem::SetPointer(const Vector2& position)
{
    // Several moves within a frame add up: from x = 10 to 15 and then to 12 gives 5 - 3 = 2.
    m_PendingPointerDelta += position - m_PointerPosition;
    m_PointerPosition = position;
}

void InputSystem::ClearSource(const std::string& source)
{
    // The entries themselves stay, so a button this source alone held is seen as released at the
    // next BeginFrame. Pulses belong to no source and are not cancelled.
    for (auto& [name, axis] : m_Axes)
        axis.sources.erase(source);
    for (auto& [name, b] : m_Buttons)
        b.holders.erase(source);
    for (auto& [code, b] : m_Keys)
        b.holders.erase(source);
}

std::vector<std::string> InputSystem::AxisNames() const
{
    // The names come out sorted, as the map keeps them.
    std::vector<std::string> names;
    for (const auto& [name, axis] : m_Axes)
        names.push_back(name);
    return names;
}

std::vector<std::string> InputSystem::ButtonNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, b] : m_Buttons)
        names.push_back(name);
    return names;
}

InputSystem* Input::System()
{
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<InputSystem>() : nullptr;
}

float Input::GetAxis(const std::string& name) { return System() ? System()->GetAxis(name) : 0.f; }
float Input::GetAxisRaw(const std::string& name) { return System() ? System()->GetAxisRaw(name) : 0.f; }
bool Input::GetButton(const std::string& name) { return System() && System()->GetButton(name); }
bool Input::GetButtonDown(const std::string& name) { return System() && System()->GetButtonDown(name); }
bool Input::GetButtonUp(const std::string& name) { return System() && System()->GetButtonUp(name); }
bool Input::GetKey(KeyCode key) { return System() && System()->GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return System() && System()->GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return System() && System()->GetKeyUp(key); }
Vector2 Input::PointerPosition() { return System() ? System()->PointerPosition() : Vector2(0.f); }

} // namespace vh::engine
