/*
 * Shows the local player's defence as text, redrawn by a change listener instead of every frame.
 * Start finds the player through GameController and adds the listener; OnDestroy takes it off
 * again.
 */
#include "player/PlayerStatsGUI.h"

#include "core/GameController.h"
#include "core/PlayerEventHandler.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/ui/Text.h"

namespace vh
{

void PlayerStatsGUI::Configure(const engine::Config& c) { c.ReadRef("m_DefenseText", m_DefenseText); }

void PlayerStatsGUI::Start()
{
    GameController* game = GameController::Instance();
    m_Player = game ? game->LocalPlayer() : nullptr;
    PlayerEventHandler* player = m_Player.Get();
    if (!player)
    {
        engine::Log::Warning("PlayerStatsGUI on '" + GetGameObject().Path() + "' found no player");
        return;
    }
    m_Defense = player->Defense.AddChangeListener([this] { Refresh(); });
    // The listener reports later changes only, so the present value is drawn here.
    Refresh();
}

void PlayerStatsGUI::OnDestroy()
{
    // The listener captures this object and must not outlive it.
    if (PlayerEventHandler* player = m_Player.Get())
        player->Defense.RemoveChangeListener(m_Defense);
}

void PlayerStatsGUI::Refresh()
{
    const PlayerEventHandler* player = m_Player.Get();
    if (engine::Text* text = m_DefenseText.Get(); text && player)
        text->SetText(engine::NumberText::Whole(player->Defense.Get()) + "%");
}

} // namespace vh
