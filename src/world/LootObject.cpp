/*
 * Fills, opens, saves and removes loot containers. Start chooses the contents by kind, unless
 * FillDeathBag or RestoreSlots has already set m_Filled. Opening goes through the inventory
 * controller's OpenLootContainer request, which LootContainerOpener answers; once it is accepted,
 * the lid, the supply crate's removal and the listener for the inventory's closing are set going.
 * Saved slots are records keyed by an owner name and the slot index.
 */
#include "world/LootObject.h"

#include "core/GameController.h"
#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "items/ItemDatabase.h"
#include "items/ItemHolder.h"
#include "items/inventory/InventoryController.h"
#include "persistence/SaveStore.h"
#include "persistence/SlotRecord.h"
#include "platform/minimap/MinimapMarker.h"
#include "world/ContentEntries.h"
#include "world/LootContainerOpener.h"

#include <algorithm>
#include <cmath>

namespace vh
{

namespace
{
void ReadItemToGenerate(const engine::Config& e, ItemToGenerate& entry)
{
    e.Read("m_Random", entry.m_Random);
    e.Read("m_RandomSize1", entry.m_RandomSize1);
    e.Read("m_RandomSize2", entry.m_RandomSize2);
    e.Read("m_CustomName", entry.m_CustomName);
    e.Read("m_StackSize", entry.m_StackSize);
    e.Read("Drop89", entry.Drop89);
    e.Read("Drop10", entry.Drop10);
    e.Read("Drop1", entry.Drop1);
    e.Read("Drop05", entry.Drop05);
    e.Read("Drop01", entry.Drop01);
    e.Read("AirdropSupply", entry.AirdropSupply);
    e.Read("AirdropWeapon", entry.AirdropWeapon);
    e.Read("AirdropRareWeapon", entry.AirdropRareWeapon);
    if (!entry.m_Random && entry.m_CustomName.empty())
        e.Fail("m_CustomName", "an entry that is not random names its item");
}
} // namespace

// Written out so that running state stays behind: copied ItemHolders would make two containers
// share the same slots, and a copied m_Filled would keep Start from filling the new one. The
// listeners, the routine handle and the opening time also begin fresh, and the lid starts closed
// even if the source's is open. A new configured field has to be added to this list.
LootObject::LootObject(const LootObject& other)
    : InteractableObject(other), ISaveable(other), IDeathBag(other), m_Capacity(other.m_Capacity),
      m_InitialItems(other.m_InitialItems), m_Cover(other.m_Cover), m_OpenSpeed(other.m_OpenSpeed),
      m_ClosedRotation(other.m_ClosedRotation), m_OpenRotation(other.m_OpenRotation),
      m_CurrentRotation(other.m_ClosedRotation), StorageSave(other.StorageSave), Storage(other.Storage),
      isAirdrop(other.isAirdrop), isDeathLoot(other.isDeathLoot)
{
}

void LootObject::Configure(const engine::Config& c)
{
    c.Read("m_Capacity", m_Capacity);
    if (m_Capacity < 0)
        c.Fail("m_Capacity", "can't be negative");
    // Entries are appended below, so the old list is dropped first, but only when the content
    // brings its own.
    if (c.Has("m_InitialItems"))
        m_InitialItems.clear();
    ReadContentEntries(
        c, "m_InitialItems", "a list of loot entries (ItemToGenerate's fields)",
        [&](const engine::Config& e, std::size_t) { ReadItemToGenerate(e, m_InitialItems.emplace_back()); });
    c.ReadRef("m_Cover", m_Cover);
    c.Read("m_OpenSpeed", m_OpenSpeed);
    c.Read("m_ClosedRotation", m_ClosedRotation);
    c.Read("m_OpenRotation", m_OpenRotation);
    // The lid starts closed unless the content gives its current angle, so this has to come after
    // m_ClosedRotation is read and before the next line.
    m_CurrentRotation = m_ClosedRotation;
    c.Read("m_CurrentRotation", m_CurrentRotation);
    c.Read("StorageSave", StorageSave);
    c.Read("Storage", Storage);
    c.Read("isAirdrop", isAirdrop);
    c.Read("isDeathLoot", isDeathLoot);
}

const ItemDatabase* LootObject::Database() const
{
    // The inventory controller's database comes first and the game controller's is the fallback;
    // callers must handle null when neither has one.
    if (InventoryController* inventory = InventoryController::Instance())
        if (const ItemDatabase* database = inventory->Database())
            return database;
    GameController* game = GameController::Instance();
    return game ? game->GetItemDatabase() : nullptr;
}

std::vector<std::shared_ptr<ItemHolder>> LootObject::EmptyHolders() const
{
    std::vector<std::shared_ptr<ItemHolder>> holders;
    // Clamped because a negative capacity cast to size_t would ask for an enormous reserve.
    holders.reserve(static_cast<std::size_t>(std::max(m_Capacity, 0)));
    for (int i = 0; i < m_Capacity; ++i)
        holders.push_back(std::make_shared<ItemHolder>());
    return holders;
}

std::vector<std::shared_ptr<ItemHolder>> LootObject::GeneratedHolders()
{
    std::vector<std::shared_ptr<ItemHolder>> holders = EmptyHolders();
    const ItemDatabase* database = Database();
    if (!database)
    {
        if (!m_InitialItems.empty())
            engine::Log::Warning("The loot of '" + GetGameObject().Path() +
                                 "' is not made: the scene has no item database");
        return holders;
    }
    // The shorter list sets the end: 3 entries in a container of 8 leave slots 3 to 7 empty, and
    // entries beyond the capacity are ignored. An entry that yields nothing leaves its own slot
    // empty; later items don't move up.
    for (std::size_t i = 0; i < holders.size() && i < m_InitialItems.size(); ++i)
    {
        std::shared_ptr<SavableItem> item;
        if (m_InitialItems[i].TryGenerate(*database, item) && item)
            holders[i]->SetItem(std::move(item));
    }
    return holders;
}

void LootObject::Start()
{
    // The death bag has been filled by the inventory when it was made, before it started.
    if (isDeathLoot || m_Filled)
        return;
    if (StorageSave)
    {
        // Made before restoring, because RestoreSlots returns early without an item database and
        // the box still needs its slots.
        ItemHolders = EmptyHolders();
        RestoreSlots();
        return;
    }
    ItemHolders = Storage ? EmptyHolders() : GeneratedHolders();
}

void LootObject::FillDeathBag(std::vector<std::shared_ptr<ItemHolder>> holders)
{
    ItemHolders = std::move(holders);
    m_Filled = true;
}

void LootObject::OnDestroy()
{
    if (InventoryController* inventory = m_ListenedInventory.Get())
        inventory->State.RemoveChangeListener(m_StateListener);
    m_StateListener = {};
}

void LootObject::RestoreSlots() { RestoreSlots(GetGameObject().Name()); }

void LootObject::RestoreSlots(const std::string& owner)
{
    const ItemDatabase* database = Database();
    if (!database)
    {
        engine::Log::Warning("The storage '" + owner + "' is not restored: the scene has no item database");
        return;
    }
    // Before Start there are no holders yet, and each record needs one to be read into.
    if (ItemHolders.size() != static_cast<std::size_t>(std::max(m_Capacity, 0)))
        ItemHolders = EmptyHolders();
    // The owner name is the only thing that tells containers apart here, so two saved under the
    // same name share their records.
    for (std::size_t i = 0; i < ItemHolders.size(); ++i)
        SlotRecord(SlotRecordFamilies::StorageBox, owner, static_cast<int>(i)).Read(*ItemHolders[i], *database);
    // Makes a later Start leave these slots alone. Without a database this is not reached, and
    // Start fills the container as usual.
    m_Filled = true;
}

void LootObject::WriteSlots(const std::string& owner)
{
    const ItemDatabase* database = Database();
    // Nothing is written or deleted then, so records from an earlier save stay as they are.
    if (!database)
        return;
    for (std::size_t i = 0; i < ItemHolders.size(); ++i)
        SlotRecord(SlotRecordFamilies::StorageBox, owner, static_cast<int>(i)).Write(*ItemHolders[i], *database);
}

void LootObject::DeleteSlots(const std::string& owner, int capacity)
{
    // Being static, this can't know the container's size: records at or beyond `capacity` remain,
    // so callers must pass at least the number of slots written.
    for (int i = 0; i < capacity; ++i)
        SlotRecord(SlotRecordFamilies::StorageBox, owner, i).Delete(SaveStore::Get());
}

void LootObject::ResumeAirdropRemoval(float secondsLeft)
{
    m_AirdropOpenedAt = engine::Time::Now() - (AirdropRemoveDelay - std::clamp(secondsLeft, 0.f, AirdropRemoveDelay));
    StartRoutine(AirdropFunc());
}

void LootObject::SaveGame()
{
    if (StorageSave)
        WriteSlots(GetGameObject().Name());
}

void LootObject::OnInteract(PlayerEventHandler& player) { Open(player); }

void LootObject::ManualInteract(PlayerEventHandler& player) { Open(player); }

void LootObject::Open(PlayerEventHandler& player)
{
    (void)player;
    if (!Enabled())
        return;
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory)
        return;
    // Asked separately to tell a scene without a loot panel, which is worth a warning, from an
    // ordinary refusal, which stays silent.
    if (!inventory->OpenLootContainer.HasTryer())
    {
        engine::Log::Warning("'" + GetGameObject().Path() + "' can't be opened: the scene has no loot panel");
        return;
    }
    // When this returns true, LootContainerOpener has already changed the state and recorded this
    // container.
    if (!inventory->OpenLootContainer.Try(this))
        return;
    if (StorageSave)
        StartCover(true);
    if (isAirdrop)
        StartRoutine(AirdropFunc());
    ListenToInventory(*inventory);
}

// Once for the life of the container, however often it is opened.
void LootObject::ListenToInventory(InventoryController& inventory)
{
    if (m_ListenedInventory.Get() == &inventory)
        return;
    if (InventoryController* old = m_ListenedInventory.Get())
        old->State.RemoveChangeListener(m_StateListener);
    m_ListenedInventory = &inventory;
    engine::Ref<LootObject> self(this);
    // Runs at every closing of the inventory, even if another container was shown. The lid is then
    // already near its closed angle, and C_OpenCover ends without moving it.
    m_StateListener = inventory.State.AddChangeListener([self](const ET::InventoryState& state) {
        LootObject* box = self.Get();
        if (box && box->StorageSave && state == ET::InventoryState::Closed)
            box->StartCover(false);
    });
}

void LootObject::StartCover(bool open)
{
    // Two lid routines at once would pull m_CurrentRotation towards opposite targets.
    if (IsRunning(m_CoverRoutine))
        StopRoutine(m_CoverRoutine);
    m_CoverRoutine = StartRoutine(C_OpenCover(open));
}

bool LootObject::CoverMoving() const { return IsRunning(m_CoverRoutine); }

engine::Routine LootObject::C_OpenCover(bool open)
{
    const float target = open ? m_OpenRotation : m_ClosedRotation;
    while (std::fabs(target - m_CurrentRotation) > LidTolerance)
    {
        // Each frame covers a share of the remaining angle: from 0 to 60 at speed 6 with frames of
        // 0.05 s, t is 0.3 and the lid goes to 18, then 30.6. The clamp keeps a long frame from
        // overshooting. The angle advances without a cover too, so the loop can still end.
        const float t = engine::Math::Clamp01(engine::Time::Delta() * m_OpenSpeed);
        m_CurrentRotation += (target - m_CurrentRotation) * t;
        if (engine::Transform* cover = m_Cover.Get())
            cover->SetLocalEulerAngles({m_CurrentRotation, 0.f, 0.f});
        co_await engine::NextFrame();
    }
}

engine::Routine LootObject::AirdropFunc()
{
    // Off the map at once: it has been found.
    for (platform::MinimapMarker* marker : GetGameObject().GetComponentsInChildren<platform::MinimapMarker>(true))
        marker->Remove();
    if (m_AirdropOpenedAt < 0.f)
        m_AirdropOpenedAt = engine::Time::Now();
    // From the first opening, however many openings start this again.
    co_await engine::Wait(AirdropSecondsLeft());
    // Never from under the player's hands: it goes when the panel that shows it closes.
    while (ShownInLootPanel())
        co_await engine::NextFrame();
    // Has to stay last, as it destroys the object this routine works on.
    GetScene().GetEngine().Destroy(&GetGameObject());
}

bool LootObject::ShownInLootPanel() const
{
    const InventoryController* inventory = InventoryController::Instance();
    // The state is needed as well as the container: m_CurLootObject keeps the last one shown after
    // the panel closes, which alone would hold a supply crate in the world.
    if (!inventory || inventory->State.Get() != ET::InventoryState::Loot)
        return false;
    const LootContainerOpener* opener = GetScene().FindObjectOfType<LootContainerOpener>(true);
    return opener && opener->m_CurLootObject.Get() == this;
}

float LootObject::AirdropSecondsLeft() const
{
    if (m_AirdropOpenedAt < 0.f)
        return AirdropRemoveDelay;
    // Opened at 100 and asked at 150, it gives 120 - 50 = 70; once the delay has passed it stays
    // at 0.
    return std::max(0.f, AirdropRemoveDelay - (engine::Time::Now() - m_AirdropOpenedAt));
}

engine::Routine LootObject::RespawnLoot()
{
    co_await engine::Wait(RespawnDelay);
    LootRespawn();
}

void LootObject::LootRespawn()
{
    // The new holders must be in place before the message goes out, since LootContainerOpener
    // binds the panel to ItemHolders while handling it. Items still in the old holders are not
    // carried over.
    ItemHolders = GeneratedHolders();
    ItemHoldersReplaced.Send(*this);
}

std::string LootObject::KindName() const
{
    // Tested in the same order as in Start, so a container with both StorageSave and Storage set
    // is a "storage box" in both places.
    std::string kind = isDeathLoot ? "death loot" : StorageSave ? "storage box" : Storage ? "storage" : "crate";
    if (isAirdrop)
        kind += ", supply crate";
    return kind;
}

} // namespace vh
