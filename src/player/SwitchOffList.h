#pragma once

#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace vh::engine
{
class Collider;
class Component;
class Config;
class GameObject;
} // namespace vh::engine

namespace vh
{

// What a handler switches off while the player is dead or asleep, as content lists it: objects (deactivated),
// behaviours ({"m_Target": path, "m_Component": registered type}, disabled) and colliders (disabled). Only
// what was on is switched off, and switching on brings back exactly that.
class SwitchOffList
{
public:
    struct Behaviour
    {
        engine::Ref<engine::GameObject> m_Target;
        std::string m_Component;
    };

    std::vector<engine::Ref<engine::GameObject>> m_Objects;
    std::vector<Behaviour> m_Behaviours;
    std::vector<engine::Ref<engine::Collider>> m_Colliders;

    SwitchOffList() = default;
    // A copy takes the lists, not what the original has switched off.
    SwitchOffList(const SwitchOffList& other);
    SwitchOffList& operator=(const SwitchOffList&) = delete;

    void Read(const engine::Config& config, const char* objectsField, const char* behavioursField,
              const char* collidersField);

    void SwitchOff();
    // Switches on what SwitchOff switched off, except what `keepOff` holds switched off itself.
    void SwitchOn(const SwitchOffList* keepOff = nullptr);
    bool IsOff() const { return m_Off; }
    // Whether this list switched off that object, component or collider.
    bool HoldsOff(const engine::Object& thing) const;

private:
    std::vector<engine::Ref<engine::GameObject>> m_OffObjects;
    std::vector<engine::Ref<engine::Component>> m_OffComponents;
    bool m_Off = false;
};

} // namespace vh
