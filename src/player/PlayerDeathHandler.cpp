/*
 * Turns a player's health reaching 0 into a timed death and respawn. A listener on Health calls
 * On_Death, which raises the Respawning flag, switches things off and starts C_Respawn; that
 * routine waits, moves the player, waits again and then undoes the changes. Respawning is the
 * shared state: it keeps a second death from starting while one is running, and IsDead reads it.
 * Restart clears the saved game and built objects, then goes through the same death steps. Scene
 * references are optional and are checked where they are used.
 */
#include "player/PlayerDeathHandler.h"

#include "core/PlayerEventHandler.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Text.h"
#include "items/ItemNames.h"
#include "items/inventory/InventoryController.h"
#include "persistence/SaveStore.h"
#include "player/CCDrivenController.h"
#include "player/KR_Swim.h"
#include "player/MouseLook.h"
#include "player/PlayerSleepHandler.h"
#include "player/Respawn.h"
#include "ui/menus/ExtraMenu.h"

#include <array>

namespace vh
{
namespace
{
constexpr const char* kSavedKey = "Saved";
constexpr std::array<const char*, 4> kStartOverTags = {"Building", "Furnace", "Campfire", "Anvil"};

std::uint32_t AllButPlayer()
{
    // The mask has every layer bit set except the player's own.
    return engine::Physics::kAllLayers & ~engine::Layers::Bit(engine::Layers::NameToLayer("Player"));
}

float RandomHeading() { return engine::Random::Range(-180.f, 180.f); }
} // namespace

void PlayerDeathHandler::Configure(const engine::Config& c)
{
    c.Read("m_AutoRespawn", m_AutoRespawn);
    c.Read("m_RespawnDuration", m_RespawnDuration);
    c.Read("m_RespawnBlockTime", m_RespawnBlockTime);
    c.ReadRef("m_Camera", m_Camera);
    c.ReadRef("m_AudioSource", m_AudioSource);
    c.Read("m_DeathAudio", m_DeathAudio);
    m_ToDisable.Read(c, "m_ObjectsToDisable", "m_BehavioursToDisable", "m_CollidersToDisable");
    c.Read("m_EnableRagdoll", m_EnableRagdoll);
    c.ReadRef("m_Ragdoll", m_Ragdoll);
    c.ReadRef("Minimap", Minimap);
    c.ReadRef("Sky", Sky);
    c.ReadRef("Swim", Swim);
    c.ReadRef("SplashScreen", SplashScreen);
    c.ReadRef("SurviveCount", SurviveCount);
    c.ReadRef("TouchCanvas", TouchCanvas);
    c.ReadRef("Buttonlar", Buttonlar);
    c.ReadRef("CanvasOn", CanvasOn);
    // Written as a negated comparison so that NaN fails too; a plain "< 0" test would let it
    // through.
    if (!(m_RespawnDuration >= 0.f))
        c.Fail("m_RespawnDuration", "must be 0 or more");
    if (!(m_RespawnBlockTime >= 0.f))
        c.Fail("m_RespawnBlockTime", "must be 0 or more");
}

void PlayerDeathHandler::Awake()
{
    if (!Swim)
        Swim = GetGameObject().GetComponent<KR_Swim>();
    // The pose must be taken before any death moves the camera, because C_Respawn puts exactly
    // these local values back.
    if (engine::Transform* camera = m_Camera.Get())
    {
        m_CameraLocalPosition = camera->LocalPosition();
        m_CameraLocalRotation = camera->LocalRotation();
    }
    if (m_EnableRagdoll && !m_Ragdoll)
        engine::Log::Warning(kNoRagdollError);
    // Without a player here m_Hooked stays empty, and On_Death then returns at once.
    PlayerEventHandler* player = Player();
    if (!player)
    {
        engine::Log::Warning("PlayerDeathHandler on '" + GetGameObject().Path() + "' found no player");
        return;
    }
    m_Hooked = player;
    // Only a health of exactly 0 counts as death; 0.5 is still alive. The handle is kept so that
    // OnDestroy can take the listener off again.
    m_HealthChanged = player->Health.AddChangeListener([this](const float& health) {
        if (health == 0.f)
            On_Death();
    });
}

void PlayerDeathHandler::Start()
{
    // A health of 0 may have been restored before the listener was there: no corpse stays.
    if (const PlayerEventHandler* player = m_Hooked.Get(); player && player->Health.Get() == 0.f)
        On_Death();
}

// The listener captures this object, so it must leave the player's list before the object is gone.
// The reference comes back empty if the player went first, and then there is nothing to remove.
void PlayerDeathHandler::OnDestroy()
{
    if (PlayerEventHandler* player = m_Hooked.Get())
        player->Health.RemoveChangeListener(m_HealthChanged);
}

// Reads the flag rather than the health, so it stays true through the whole respawn wait, and also
// after a Restart that caught the player at full health. Without a player the answer is false.
bool PlayerDeathHandler::IsDead() const
{
    const PlayerEventHandler* player = m_Hooked.Get();
    return player && player->Respawning.Get();
}

// Finds both the operation and the component by name, so this code needs no sky header. An unset
// Sky is passed over silently, but a sky object lacking the component or the operation is logged.
void PlayerDeathHandler::CallSky(const char* operation) const
{
    engine::GameObject* sky = Sky.Get();
    if (!sky)
        return;
    const engine::OperationRegistry& ops = engine::OperationRegistry::Instance();
    const engine::OperationRegistry::Operation* op = ops.Find(kSkyType, operation);
    engine::Component* controller = engine::OperationRegistry::FindComponent(*sky, kSkyType);
    if (op && controller)
        op->call(*controller, 0);
    else
        engine::Log::Warning("PlayerDeathHandler: '" + sky->Path() + "' has no " + kSkyType + " to call " + operation);
}

void PlayerDeathHandler::Show(const engine::Ref<engine::GameObject>& object, bool shown) const
{
    if (engine::GameObject* go = object.Get(); go && go->ActiveSelf() != shown)
        go->SetActive(shown);
}

// Changes only the scale, so the map object stays active while it can't be seen.
void PlayerDeathHandler::ScaleMinimap(float scale) const
{
    if (engine::GameObject* minimap = Minimap.Get())
        minimap->GetTransform().SetLocalScale(engine::Vector3(scale));
}

void PlayerDeathHandler::On_Death()
{
    PlayerEventHandler* player = m_Hooked.Get();
    if (!player || player->Respawning.Get())
        return;
    // Raised before any other step, so that a further health change to 0 caused by those steps
    // finds the flag and returns above.
    player->Respawning.Set(true);
    // Dying asleep ends the sleep first, unwoken: what it switched off comes back for this to switch off.
    if (PlayerSleepHandler* sleep = GetGameObject().GetComponent<PlayerSleepHandler>())
        sleep->EndForDeath();
    CallSky("SetDeathTexts");
    if (ExtraMenu* menu = ExtraMenu::Find(GetScene()))
        menu->TimePassed = 0.f;
    if (!m_DeathAudio.empty())
    {
        const std::string& clip =
            m_DeathAudio[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(m_DeathAudio.size())))];
        if (engine::AudioSource* source = m_AudioSource.Get())
            source->PlayOneShot(clip);
        else
            engine::Audio::PlayOneShot2D(clip);
    }
    if (m_EnableRagdoll)
        Show(m_Ragdoll, true);
    m_ToDisable.SwitchOff();
    if (m_AutoRespawn)
    {
        // Stops a routine left from an earlier death, so that two of them never move and refill
        // the player in turn.
        StopRoutine(m_Respawning);
        m_Respawning = StartRoutine(C_Respawn());
    }
    // Before the bag is made at the player's feet: the camera lies on the ground, not on the bag.
    DropCamera();
    // Sent last, so listeners find the flag up, the listed things off and the camera already
    // lowered.
    player->Death.Send();
}

void PlayerDeathHandler::DropCamera()
{
    engine::Transform* camera = m_Camera.Get();
    if (!camera)
        return;
    const engine::Vector3 from = GetTransform().Position() + engine::Math::Up();
    engine::RaycastHit hit;
    // The ray starts inside the player's own capsule, which must not be the ground it finds.
    if (!engine::Physics::Raycast(from, engine::Math::Down(), hit, 1.5f, AllButPlayer(),
                                  engine::QueryTriggerInteraction::Ignore))
        return;
    camera->SetPosition(hit.point + engine::Math::Up() * 0.1f);
    camera->SetRotation(engine::Math::Euler(-30.f, RandomHeading(), 0.f));
}

// Runs in three waits. With the default values they are 2, 10 and 3 seconds, so control returns
// about 15 seconds after the death. References are fetched again after each wait because their
// objects may have gone in the meantime.
engine::Routine PlayerDeathHandler::C_Respawn()
{
    Show(TouchCanvas, false);
    Show(Buttonlar, false);
    if (KR_Swim* swim = Swim.Get())
        swim->SetDead(true);
    ScaleMinimap(0.f);
    co_await engine::Wait(kDeathScreenDelay);

    Show(CanvasOn, true);
    Show(SplashScreen, true);
    // Not awaited, so the growing text runs beside the wait below and adds nothing to its length.
    StartRoutine(C_SurviveCount());
    co_await engine::Wait(m_RespawnDuration);

    if (m_EnableRagdoll)
        Show(m_Ragdoll, false);
    // The pose is relative to the camera's parent, so it stays right when the player is moved
    // below.
    if (engine::Transform* camera = m_Camera.Get())
        camera->SetLocalPositionAndRotation(m_CameraLocalPosition, m_CameraLocalRotation);
    engine::Vector3 point(0.f);
    if (RespawnPoint(point))
    {
        // The controller does the move itself when there is one; the transform is set directly
        // only without it.
        if (CCDrivenController* controller = GetGameObject().GetComponent<CCDrivenController>())
            controller->Teleport(point);
        else
            GetTransform().SetPosition(point);
    }
    else
        engine::Log::Warning("PlayerDeathHandler: the scene has no spawn point and no Respawn marker; the player "
                             "respawns where it fell");
    // Through the look's own angles: it would turn the body back to its old heading in the next frame.
    const float heading = RandomHeading();
    if (MouseLook* look = GetGameObject().GetComponentInChildren<MouseLook>(true))
        look->SetLook(heading, 0.f);
    else
        GetTransform().SetEulerAngles({0.f, heading, 0.f});
    // The player already stands at the new place during this wait, but is still marked dead and
    // has no vitals back yet.
    co_await engine::Wait(m_RespawnBlockTime);

    PlayerEventHandler* player = m_Hooked.Get();
    if (!player)
        co_return;
    // Undoes the SwitchOff made in On_Death, so the two calls have to stay paired.
    m_ToDisable.SwitchOn();
    player->Health.Set(100.f);
    player->Thirst.Set(100.f);
    player->Hunger.Set(100.f);
    player->Stamina.Set(100.f);
    if (KR_Swim* swim = Swim.Get())
    {
        swim->Oxygen = 100.f;
        swim->WaterOff();
    }
    // The bag holds the last save; the next save writes the kit and "Saved" again.
    SaveStore::Get().DeleteKey(kSavedKey);
    // Lowered only after health is back at 100. From here on a new death is accepted again.
    player->Respawning.Set(false);
    GiveKit();
    if (KR_Swim* swim = Swim.Get())
        swim->SetDead(false);
    Show(TouchCanvas, true);
    Show(Buttonlar, true);
    ScaleMinimap(1.f);
    Show(SplashScreen, false);
    Show(CanvasOn, false);
    // Takes back the growth from C_SurviveCount: seven steps of 0.05 bring 0.5 up to 0.85, and
    // without this reset each death would start from a larger text.
    if (engine::Text* days = SurviveCount.Get())
        days->GetTransform().SetLocalScale(engine::Vector3(0.5f, 0.5f, 1.f));
    // Sent after everything else, so listeners see full vitals, the kit and the restored screen.
    player->Respawn.Send();
}

engine::Routine PlayerDeathHandler::C_SurviveCount()
{
    for (int i = 0; i < kSurviveCountSteps; ++i)
    {
        if (engine::Text* days = SurviveCount.Get())
        {
            engine::Transform& t = days->GetTransform();
            t.SetLocalScale(t.LocalScale() + engine::Vector3(0.05f, 0.05f, 0.05f));
        }
        co_await engine::Wait(kSurviveCountStep);
    }
}

// A sleep position of exactly (0, 0, 0) stands for "never slept"; one non-zero coordinate is
// enough to make it count. Spawn points are drawn anew on each call, so two calls can give
// different answers. When the result is false, out is left untouched.
bool PlayerDeathHandler::RespawnPoint(engine::Vector3& out) const
{
    if (const PlayerEventHandler* player = m_Hooked.Get())
    {
        const engine::Vector3 slept = player->LastSleepPosition.Get();
        if (slept.x != 0.f || slept.y != 0.f || slept.z != 0.f)
        {
            out = slept;
            return true;
        }
    }
    const std::vector<engine::GameObject*> points = GetScene().FindGameObjectsWithTag(kSpawnPointTag);
    if (!points.empty())
    {
        out = points[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(points.size())))]
                  ->GetTransform()
                  .Position();
        return true;
    }
    if (const Respawn* marker = GetScene().FindObjectOfType<Respawn>())
    {
        out = marker->GetTransform().Position();
        return true;
    }
    return false;
}

void PlayerDeathHandler::GiveKit() const
{
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory)
        return;
    for (std::string_view name : ItemNames::KitHotbar)
        inventory->AddItemToCollection(name, 1, "Hotbar");
    for (const ItemNames::NamedCount& entry : ItemNames::KitInventory)
        inventory->AddItemToCollection(entry.m_Name, entry.m_Count, "Inventory");
}

void PlayerDeathHandler::Restart()
{
    // Closed first, so the death switches off the look and the HUD the menu would otherwise bring back.
    if (ExtraMenu* menu = ExtraMenu::Find(GetScene()))
        menu->ClosePauseMenuNow();
    // This step and the next few repeat what a death does, because On_Death is skipped below when
    // the player is already dead.
    ScaleMinimap(0.f);
    CallSky("SetDeathTexts");
    engine::Time::SetTimeScale(1.f);
    if (ExtraMenu* menu = ExtraMenu::Find(GetScene()))
        menu->TimePassed = 0.f;
    // The respawn deletes this key as well, but only after all its waits; deleting it now makes
    // the restart hold even if the game ends before then.
    SaveStore::Get().DeleteKey(kSavedKey);
    for (const char* tag : kStartOverTags)
        for (engine::GameObject* object : GetScene().FindGameObjectsWithTag(tag))
            GetScene().GetEngine().Destroy(object);
    // A dead player keeps its one bag and its one respawn.
    if (!IsDead())
        On_Death();
    CallSky("Sıfırla");
}

void PlayerDeathHandler::RewardAssaultRifle()
{
    if (InventoryController* inventory = InventoryController::Instance())
        inventory->AddItemToCollection(ItemNames::Revolver, 1, "Inventory");
}

} // namespace vh
