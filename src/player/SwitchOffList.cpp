/*
 * Reads lists of objects, behaviours and colliders from content, switches them off together and
 * later restores them. SwitchOff records what it really turned off, and SwitchOn and HoldsOff work
 * from those records rather than from the content lists. m_Off pairs the two calls: a second
 * SwitchOff, or a SwitchOn with nothing off, returns at once.
 */
#include "player/SwitchOffList.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/physics/Collider.h"

namespace vh
{

// m_Off and the records are left at their defaults, so a copy made while the original is off
// starts as "not off", and its SwitchOn does nothing until its own SwitchOff.
SwitchOffList::SwitchOffList(const SwitchOffList& other)
    : m_Objects(other.m_Objects), m_Behaviours(other.m_Behaviours), m_Colliders(other.m_Colliders)
{
}

void SwitchOffList::Read(const engine::Config& c, const char* objectsField, const char* behavioursField,
                         const char* collidersField)
{
    c.ReadRefs(objectsField, m_Objects);
    c.ReadRefs(collidersField, m_Colliders);
    const nlohmann::json* list = c.List(behavioursField, "a list of {m_Target, m_Component}");
    if (!list)
        return;
    m_Behaviours.clear();
    // The references resolve into these elements later: the list must not move once read.
    m_Behaviours.resize(list->size());
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        const engine::Config e =
            c.Element((*list)[i], "field '" + std::string(behavioursField) + "', behaviour " + std::to_string(i));
        // A bad entry is reported but keeps its slot with no target or component name, so the
        // positions in later messages still match the content.
        if (!(*list)[i].is_object())
        {
            e.FailEntry("expected {m_Target, m_Component}");
            continue;
        }
        e.ReadRef("m_Target", m_Behaviours[i].m_Target);
        e.ReadRequired("m_Component", m_Behaviours[i].m_Component);
        // Must come after both reads: a field still unread by now is one this entry does not know.
        for (const std::string& field : e.UnreadFields())
            e.Fail(field, "no such field");
    }
}

void SwitchOffList::SwitchOff()
{
    if (m_Off)
        return;
    m_Off = true;
    m_OffObjects.clear();
    m_OffComponents.clear();
    // Things already off stay out of the records, so SwitchOn does not wake what was off for
    // another reason.
    for (const engine::Ref<engine::GameObject>& ref : m_Objects)
        if (engine::GameObject* object = ref.Get(); object && object->ActiveSelf())
        {
            object->SetActive(false);
            m_OffObjects.emplace_back(object);
        }
    for (const Behaviour& behaviour : m_Behaviours)
    {
        // The component is looked up by type name at this moment; a missing target or component is
        // skipped silently.
        engine::GameObject* object = behaviour.m_Target.Get();
        engine::Component* component =
            object ? engine::OperationRegistry::FindComponent(*object, behaviour.m_Component) : nullptr;
        if (component && component->Enabled())
        {
            component->SetEnabled(false);
            m_OffComponents.emplace_back(component);
        }
    }
    // Colliders share the component record. One already disabled through the behaviours above is
    // no longer enabled here, so it is not recorded twice.
    for (const engine::Ref<engine::Collider>& ref : m_Colliders)
        if (engine::Collider* collider = ref.Get(); collider && collider->Enabled())
        {
            collider->SetEnabled(false);
            m_OffComponents.emplace_back(collider);
        }
}

void SwitchOffList::SwitchOn(const SwitchOffList* keepOff)
{
    if (!m_Off)
        return;
    m_Off = false;
    for (const engine::Ref<engine::GameObject>& ref : m_OffObjects)
        if (engine::GameObject* object = ref.Get(); object && !(keepOff && keepOff->HoldsOff(*object)))
            object->SetActive(true);
    // A reference that has become null is passed over.
    for (const engine::Ref<engine::Component>& ref : m_OffComponents)
        if (engine::Component* component = ref.Get(); component && !(keepOff && keepOff->HoldsOff(*component)))
            component->SetEnabled(true);
    // What keepOff held back is forgotten here too, so bringing it back is then up to that other
    // list.
    m_OffObjects.clear();
    m_OffComponents.clear();
}

bool SwitchOffList::HoldsOff(const engine::Object& thing) const
{
    if (!m_Off)
        return false;
    // Matches by identity against the records, so a thing that is listed but was already off gives
    // false.
    for (const engine::Ref<engine::GameObject>& ref : m_OffObjects)
        if (ref.Get() == &thing)
            return true;
    for (const engine::Ref<engine::Component>& ref : m_OffComponents)
        if (ref.Get() == &thing)
            return true;
    return false;
}

} // namespace vh
