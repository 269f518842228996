/*
 * Keeps three bars in step with the local player's vitals through change listeners. All three
 * listeners call the same Refresh, which redraws every bar from the current values, so it does not
 * matter which vital changed. Start finds the player and hooks the listeners, and OnDestroy
 * unhooks them.
 */
#include "player/PlayerVitalsGUI.h"

#include "core/GameController.h"
#include "core/PlayerEventHandler.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"

namespace vh
{
namespace
{
void Fill(const engine::Ref<engine::Image>& bar, float value)
{
    // An unset bar is skipped. A value of 45 fills 0.45; values beyond 0 to 100 show as empty or
    // full.
    if (engine::Image* image = bar.Get())
        image->SetFillAmount(engine::Math::Clamp01(value / 100.f));
}
} // namespace

void PlayerVitalsGUI::Configure(const engine::Config& c)
{
    c.ReadRef("m_HealthBar", m_HealthBar);
    c.ReadRef("m_ThirstBar", m_ThirstBar);
    c.ReadRef("m_HungerBar", m_HungerBar);
}

void PlayerVitalsGUI::Start()
{
    GameController* game = GameController::Instance();
    m_Player = game ? game->LocalPlayer() : nullptr;
    PlayerEventHandler* player = m_Player.Get();
    if (!player)
    {
        engine::Log::Warning("PlayerVitalsGUI on '" + GetGameObject().Path() + "' found no player");
        return;
    }
    m_Health = player->Health.AddChangeListener([this] { Refresh(); });
    m_Thirst = player->Thirst.AddChangeListener([this] { Refresh(); });
    m_Hunger = player->Hunger.AddChangeListener([this] { Refresh(); });
    // Draws the values the player already has, before any of them changes.
    Refresh();
}

void PlayerVitalsGUI::OnDestroy()
{
    if (PlayerEventHandler* player = m_Player.Get())
    {
        // Each handle must go back to the stat that issued it.
        player->Health.RemoveChangeListener(m_Health);
        player->Thirst.RemoveChangeListener(m_Thirst);
        player->Hunger.RemoveChangeListener(m_Hunger);
    }
}

void PlayerVitalsGUI::Refresh()
{
    const PlayerEventHandler* player = m_Player.Get();
    if (!player)
        return;
    Fill(m_HealthBar, player->Health.Get());
    Fill(m_ThirstBar, player->Thirst.Get());
    Fill(m_HungerBar, player->Hunger.Get());
}

} // namespace vh
