#pragma once

#include "core/Value.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <functional>
#include <memory>
#include <string>

namespace vh::engine
{
class InputSystem;
}

namespace vh
{

class ItemDatabase;
class PlayerEventHandler;
class EntityEventHandler;

// A shot that creatures may hear: where it was fired, by whom, and when (Time::NowPrecise()).
struct Gunshot
{
    engine::Vector3 Position{0.f};
    engine::Ref<EntityEventHandler> Shooter;
    double Time = -1.0;

    friend bool operator==(const Gunshot& a, const Gunshot& b)
    {
        return a.Position == b.Position && a.Shooter == b.Shooter && a.Time == b.Time;
    }
};

// The scene's singleton handing out the shared services: the item database, the world camera, the input
// manager and the local player. (Sound playback goes through the engine's audio layer directly.)
class GameController : public engine::Component
{
public:
    std::string m_ItemDatabase = "items.json"; // content file of the item database
    engine::Ref<engine::GameObject> m_WorldCamera;
    engine::Ref<PlayerEventHandler> m_LocalPlayer;

    // The last shot fired in the scene; every shot notifies, even two at the same place and time.
    Value<Gunshot> LastGunshot;

    void Configure(const engine::Config& config) override;
    void Awake() override;

    // The current scene's instance, or nullptr.
    static GameController* Instance();

    const ItemDatabase* GetItemDatabase() const { return m_Database.get(); }
    engine::GameObject* WorldCamera() const { return m_WorldCamera.Get(); }
    engine::InputSystem* InputManager() const;
    // The configured player, or else the scene's one player hub.
    PlayerEventHandler* LocalPlayer();

    void SetItemDatabase(std::shared_ptr<const ItemDatabase> database) { m_Database = std::move(database); }
    void SetLocalPlayer(PlayerEventHandler* player);
    void SetWorldCamera(engine::GameObject* camera) { m_WorldCamera = camera; }

    // The items library installs how a database file is loaded (and cached), so this bottom layer needs no
    // knowledge of the item model.
    using DatabaseLoader = std::function<std::shared_ptr<const ItemDatabase>(const std::string& file)>;
    static void SetDatabaseLoader(DatabaseLoader loader);

private:
    std::shared_ptr<const ItemDatabase> m_Database;
};

} // namespace vh
