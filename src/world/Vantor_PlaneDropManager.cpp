/*
 * Runs the airdrop clock, sends planes and carries the drop through a save. Update counts the
 * seconds and calls SendPlane, which picks a drop point near the player and hands over to Fly;
 * when none is in reach the manager stays waiting and tries again every frame. SaveGame writes the
 * timer, the crates in the scene and what a plane still carries, under numbered owner names in
 * SaveStore. Start reads them back in the same order, and treats each stored value as possibly
 * missing or damaged.
 */
#include "world/Vantor_PlaneDropManager.h"

#include "engine/core/Config.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "persistence/SaveStore.h"
#include "world/LootObject.h"
#include "world/PlaneManager.h"
#include "world/Vantor_AirDrop.h"

#include <algorithm>
#include <cmath>

namespace vh
{

void Vantor_PlaneDropManager::Configure(const engine::Config& c)
{
    c.ReadRef("Player", Player);
    c.Read("Vantor_PlaneSpawn", Vantor_PlaneSpawn);
    c.ReadRef("PlaneStart", PlaneStart);
    c.ReadRefs("PlaneStop", PlaneStop);
    c.Read("VerifiedPath", VerifiedPath);
}

void Vantor_PlaneDropManager::Start()
{
    // The clock starts at 600 of 1200, so the first plane of a new game comes after 600 seconds.
    AirdropTimer = FirstPlane;
    if (!SaveStore::Get().HasKey("Saved"))
        return;
    ReadStoredTimer();
    RestoreCrates();
    RestorePendingPlane();
}

std::string Vantor_PlaneDropManager::CrateOwner(int index) { return "Airdrop - " + std::to_string(index); }

namespace
{

enum class CrateState
{
    Falling = 0,
    Landed = 1,
    Opened = 2,
};

std::string Key(const std::string& owner, const char* field) { return owner + " " + field; }

} // namespace

void Vantor_PlaneDropManager::SaveCrates()
{
    SaveStore& store = SaveStore::Get();
    // A damaged count must not make the clean-up below walk two billion owners.
    const int before = std::clamp(store.GetInt(CountKey, 0), 0, kMaxCrates);
    // Numbers are given afresh at each save and only to crates with a LootObject, so they run from
    // 0 without gaps.
    int count = 0;
    for (Vantor_AirDrop* crate : GetScene().FindObjectsOfType<Vantor_AirDrop>())
    {
        LootObject* loot = crate->GetGameObject().GetComponent<LootObject>();
        if (!loot)
            continue;
        const std::string owner = CrateOwner(count++);
        const engine::Vector3 p = crate->GetTransform().Position();
        store.SetFloat(Key(owner, "X"), p.x);
        store.SetFloat(Key(owner, "Y"), p.y);
        store.SetFloat(Key(owner, "Z"), p.z);
        // Opened is tested first, since an opened crate has usually landed as well and only one
        // state is stored.
        const CrateState state = loot->AirdropOpened() ? CrateState::Opened
                                 : crate->Landed       ? CrateState::Landed
                                                       : CrateState::Falling;
        store.SetInt(Key(owner, "State"), static_cast<int>(state));
        store.SetFloat(Key(owner, "Removal"), loot->AirdropSecondsLeft());
        loot->WriteSlots(owner);
    }
    // With 5 crates stored before and 3 now, owners 0 to 2 have been overwritten and the loop
    // below deletes 3 and 4.
    store.SetInt(CountKey, count);
    // A crate gone since the last save leaves no keys behind.
    for (int i = count; i < before; ++i)
    {
        const std::string owner = CrateOwner(i);
        for (const char* field : {"X", "Y", "Z", "State", "Removal"})
            store.DeleteKey(Key(owner, field));
        LootObject::DeleteSlots(owner);
    }
    int pending = 0;
    engine::Vector3 dropPoint{0.f};
    for (PlaneManager* plane : GetScene().FindObjectsOfType<PlaneManager>())
        if (plane->CratesLeft() > 0)
        {
            pending = plane->CratesLeft();
            dropPoint = plane->AirdropPos;
        }
    // Written even when it is 0; otherwise an older count would send a plane again after loading.
    store.SetInt(PendingKey, pending);
    store.SetFloat(Key(PendingKey, "X"), dropPoint.x);
    store.SetFloat(Key(PendingKey, "Y"), dropPoint.y);
    store.SetFloat(Key(PendingKey, "Z"), dropPoint.z);
}

void Vantor_PlaneDropManager::RestoreCrates()
{
    SaveStore& store = SaveStore::Get();
    const int count = std::clamp(store.GetInt(CountKey, 0), 0, kMaxCrates);
    for (int i = 0; i < count; ++i)
    {
        const std::string owner = CrateOwner(i);
        // NAN as the default makes a missing coordinate fail the same test as a damaged one,
        // instead of placing the crate at 0.
        const engine::Vector3 p(store.GetFloat(Key(owner, "X"), NAN), store.GetFloat(Key(owner, "Y"), NAN),
                                store.GetFloat(Key(owner, "Z"), NAN));
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        {
            engine::Log::Warning("Airdrop: the crate '" + owner + "' has no place; it is not restored");
            continue;
        }
        engine::GameObject* crate =
            engine::ContentLoader::Instantiate(GetScene(), CrateTemplate, p, engine::Quaternion(1.f, 0.f, 0.f, 0.f));
        LootObject* loot = crate ? crate->GetComponent<LootObject>() : nullptr;
        Vantor_AirDrop* drop = crate ? crate->GetComponent<Vantor_AirDrop>() : nullptr;
        // Return and not continue: every crate uses this one template, so the rest would fail in
        // the same way.
        if (!loot || !drop)
        {
            engine::Log::Warning(std::string("Airdrop: no crate template '") + CrateTemplate + "'");
            return;
        }
        loot->RestoreSlots(owner);
        const int state = store.GetInt(Key(owner, "State"), 0);
        // Opened (2) passes this test too: an opened crate is first landed, then its removal goes
        // on with the seconds that were left.
        if (state >= static_cast<int>(CrateState::Landed))
            drop->Land();
        if (state == static_cast<int>(CrateState::Opened))
            loot->ResumeAirdropRemoval(store.GetFloat(Key(owner, "Removal"), LootObject::AirdropRemoveDelay));
    }
}

// A save between the plane's start and its second crate sends it again at once, with only what it still
// carried: never a third crate.
void Vantor_PlaneDropManager::RestorePendingPlane()
{
    SaveStore& store = SaveStore::Get();
    const int pending = store.GetInt(PendingKey, 0);
    engine::Transform* start = PlaneStart.Get();
    if (pending <= 0 || !start)
        return;
    const engine::Vector3 dropPoint(store.GetFloat(Key(PendingKey, "X")), store.GetFloat(Key(PendingKey, "Y")),
                                    store.GetFloat(Key(PendingKey, "Z")));
    if (!std::isfinite(dropPoint.x) || !std::isfinite(dropPoint.y) || !std::isfinite(dropPoint.z))
        return;
    // A stored 7 becomes 2. Fly is called directly, not SendPlane, so the plane heads for the
    // saved point wherever the player is now, and the timer just read is not reset.
    Fly(*start, dropPoint, std::min(pending, 2));
}

// A save from before planes flew has "Saved" and no timer: it waits as a new game does.
void Vantor_PlaneDropManager::ReadStoredTimer()
{
    SaveStore& store = SaveStore::Get();
    if (!store.HasKey(TimerKey))
        return;
    const float stored = store.GetFloat(TimerKey, static_cast<float>(FirstPlane));
    // NaN, infinity and negative times are refused, and AirdropTimer keeps the FirstPlane that
    // Start gave it. A time past PlaneInterval is accepted and makes a plane due at the first
    // Update.
    if (!std::isfinite(stored) || stored < 0.f)
    {
        engine::Log::Warning("Airdrop: the stored timer (" + engine::NumberText::Shortest(stored) +
                             ") is not a time; the next plane comes in " +
                             engine::NumberText::Whole(static_cast<int>(FirstPlane)) + " s");
        return;
    }
    AirdropTimer = stored;
}

void Vantor_PlaneDropManager::Update()
{
    AirdropTimer += engine::Time::Delta();
    // m_Waiting matters when VerifiedPath asked for a plane early: the request stays open although
    // the interval is not over.
    if (AirdropTimer >= PlaneInterval || m_Waiting)
        SendPlane();
}

void Vantor_PlaneDropManager::LateUpdate()
{
    // One request gives one attempt, because SendPlane clears VerifiedPath on both of its ways
    // out.
    if (VerifiedPath)
        SendPlane();
}

void Vantor_PlaneDropManager::SaveGame()
{
    SaveStore::Get().SetFloat(TimerKey, static_cast<float>(AirdropTimer));
    SaveCrates();
}

engine::Transform* Vantor_PlaneDropManager::GetClosestObject() const
{
    const engine::Transform* player = Player.Get();
    if (!player)
        return nullptr;
    engine::Transform* closest = nullptr;
    // Starting at the reach makes one comparison do both jobs: a stop at exactly 1000 is out, and
    // of stops at 400, 250 and 250 the second is chosen.
    float best = DropPointReach;
    for (const engine::Ref<engine::Transform>& ref : PlaneStop)
        if (engine::Transform* stop = ref.Get())
        {
            const float distance = engine::Math::Distance(stop->Position(), player->Position());
            if (distance < best)
            {
                best = distance;
                closest = stop;
            }
        }
    return closest;
}

bool Vantor_PlaneDropManager::SendPlane()
{
    engine::Transform* start = PlaneStart.Get();
    engine::Transform* target = GetClosestObject();
    if (!start || !target)
    {
        // SendPlane comes back here every frame while the plane waits, so the message is held back
        // until a plane has been sent.
        if (!m_WaitLogged)
            engine::Log::Info(start ? "Airdrop: no drop point within 1000 of the player; the plane waits"
                                    : "Airdrop: the manager has no PlaneStart; no plane flies");
        m_WaitLogged = true;
        m_Waiting = start != nullptr;
        VerifiedPath = false;
        return false;
    }
    engine::GameObject* plane = Fly(*start, target->Position(), 2);
    // Reset even when Fly returned null, so a missing template is warned about once per interval
    // and not every frame.
    AirdropTimer = 0.0;
    VerifiedPath = false;
    m_Waiting = false;
    m_WaitLogged = false;
    return plane != nullptr;
}

engine::GameObject* Vantor_PlaneDropManager::Fly(engine::Transform& start, const engine::Vector3& dropPoint, int crates)
{
    start.LookAt(dropPoint);
    engine::GameObject* plane = engine::ContentLoader::Instantiate(GetScene(), Vantor_PlaneSpawn, start.Position(),
                                                                   engine::Quaternion(1.f, 0.f, 0.f, 0.f));
    if (!plane)
    {
        engine::Log::Warning("Airdrop: no plane template '" + Vantor_PlaneSpawn + "'");
        return nullptr;
    }
    // Level flight: a low drop point never takes the plane down into the hills.
    const engine::Vector3 from = plane->GetTransform().Position();
    // The look target takes the plane's own height: from y 300 to a drop point at y 20 it still
    // aims at y 300.
    plane->GetTransform().LookAt({dropPoint.x, from.y, dropPoint.z});
    if (PlaneManager* manager = plane->GetComponent<PlaneManager>())
    {
        // The drop point is handed over with its real height, unlike the point the plane was
        // turned to.
        manager->AirdropPos = dropPoint;
        manager->CratesToDrop = crates;
    }
    return plane;
}

// While a plane waits the timer runs past the interval; 1500 gives 0 here, not -300.
double Vantor_PlaneDropManager::SecondsToNextPlane() const { return std::max(0.0, PlaneInterval - AirdropTimer); }

} // namespace vh
