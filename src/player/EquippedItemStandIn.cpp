/*
 * Puts the item passed to ChangeEquippedItem into the player's EquippedItem, whose change listener
 * then lets ShowHeld switch the configured objects by item name. Configure has to fill the list
 * before Start makes the first pass over it. Both listeners and OnDestroy reach the player through
 * m_Hooked, which Start sets.
 */
#include "player/EquippedItemStandIn.h"

#include "core/PlayerEventHandler.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "items/SavableItem.h"

namespace vh
{

void EquippedItemStandIn::Configure(const engine::Config& c)
{
    const nlohmann::json* list = c.List("m_HeldObjects", "a list of {m_ItemName, m_Object}");
    if (!list)
        return;
    // The references resolve into these elements later: the list must not move once read.
    m_HeldObjects.assign(list->size(), HeldObject());
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        const engine::Config e = c.Element((*list)[i], "field 'm_HeldObjects', entry " + std::to_string(i));
        e.ReadRequired("m_ItemName", m_HeldObjects[i].m_ItemName);
        e.ReadRef("m_Object", m_HeldObjects[i].m_Object);
        for (const std::string& field : e.UnreadFields())
            e.Fail(field, "no such field");
    }
}

void EquippedItemStandIn::Start()
{
    PlayerEventHandler* player = Player();
    if (!player)
        return;
    m_Hooked = player;
    m_Changed = player->ChangeEquippedItem.AddListener([this](std::shared_ptr<SavableItem> item, bool) {
        if (PlayerEventHandler* p = m_Hooked.Get())
            p->EquippedItem.Set(std::move(item));
    });
    m_Equipped = player->EquippedItem.AddChangeListener([this] { ShowHeld(); });
    // An item already in hand when the listeners are added gets its object here, without waiting
    // for a change.
    ShowHeld();
}

void EquippedItemStandIn::OnDestroy()
{
    // Both listeners capture this component, so they must be gone before it is. If the player no
    // longer exists there is nothing to remove them from.
    if (PlayerEventHandler* player = m_Hooked.Get())
    {
        player->ChangeEquippedItem.RemoveListener(m_Changed);
        player->EquippedItem.RemoveChangeListener(m_Equipped);
    }
}

void EquippedItemStandIn::ShowHeld()
{
    const PlayerEventHandler* player = m_Hooked.Get();
    const SavableItem* held = player ? player->EquippedItem.Get().get() : nullptr;
    for (const HeldObject& entry : m_HeldObjects)
        if (engine::GameObject* object = entry.m_Object.Get())
        {
            // With empty hands held is null, so shown is false for each entry and every object
            // that is on goes off.
            const bool shown = held && held->Name() == entry.m_ItemName;
            // Off first and on again for another instance of the same item, which the object takes when
            // enabled.
            if (object->ActiveSelf() && shown)
                object->SetActive(false);
            // An object switched off just above is inactive by now, so this turns it on again; one
            // that is already in the right state is left alone.
            if (object->ActiveSelf() != shown)
                object->SetActive(shown);
        }
}

} // namespace vh
