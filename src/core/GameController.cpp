/*
 * Gives the rest of the game one access point, found through the active scene, for the item
 * database, input and local player. A loader installed through SetDatabaseLoader is shared by all
 * instances and must be in place before Awake, which uses it to fill the database.
 */
#include "core/GameController.h"

#include "core/PlayerEventHandler.h"
#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"

namespace vh
{
namespace
{
GameController::DatabaseLoader& Loader()
{
    // Built on first use, so it exists however early a loader is installed.
    static GameController::DatabaseLoader loader;
    return loader;
}
} // namespace

void GameController::SetDatabaseLoader(DatabaseLoader loader) { Loader() = std::move(loader); }

void GameController::Configure(const engine::Config& config)
{
    config.Read("m_ItemDatabase", m_ItemDatabase);
    config.ReadRef("m_WorldCamera", m_WorldCamera);
    config.ReadRef("m_LocalPlayer", m_LocalPlayer);
}

void GameController::Awake()
{
    // A database that was already set is kept; without a loader or file name it stays null.
    if (!m_Database && Loader() && !m_ItemDatabase.empty())
        m_Database = Loader()(m_ItemDatabase);
}

GameController* GameController::Instance()
{
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->ActiveScene().Singleton<GameController>() : nullptr;
}

engine::InputSystem* GameController::InputManager() const
{
    return GetScene().GetEngine().GetSystem<engine::InputSystem>();
}

PlayerEventHandler* GameController::LocalPlayer()
{
    // The player found is remembered, so the scene is searched only while the reference is empty.
    if (!m_LocalPlayer)
        m_LocalPlayer = GetScene().FindObjectOfType<PlayerEventHandler>(true);
    return m_LocalPlayer.Get();
}

void GameController::SetLocalPlayer(PlayerEventHandler* player) { m_LocalPlayer = player; }

} // namespace vh
