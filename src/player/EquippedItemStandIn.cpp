#include "player/EquippedItemStandIn.h"

#include "core/PlayerEventHandler.h"
#include "items/SavableItem.h"

namespace vh
{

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
}

void EquippedItemStandIn::OnDestroy()
{
    if (PlayerEventHandler* player = m_Hooked.Get())
        player->ChangeEquippedItem.RemoveListener(m_Changed);
}

} // namespace vh
