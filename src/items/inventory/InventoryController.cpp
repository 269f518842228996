/*
 * Creates the item holders, ties them to the interface's containers and reacts to the player, the
 * drag handler and the equipment holders. Awake settles the database and the state approver and
 * makes the holders; Start then hooks up dropping and calls RestoreGame, which needs those
 * holders. Adding goes through a container found by name, while GetItemCount and RemoveItems work
 * directly on the inventory holders. A hit on the player wears the equipment down, and updates of
 * those holders are passed on as EquipmentChanged.
 */
#include "items/inventory/InventoryController.h"

#include "core/GameController.h"
#include "core/HealthEventData.h"
#include "core/PlayerEventHandler.h"
#include "engine/audio/Audio.h"
#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "items/CollectionUtils.h"
#include "items/ItemDatabase.h"
#include "items/ItemDatabaseCache.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/inventory/Decimal.h"
#include "items/ui/GUIController.h"
#include "items/ui/ItemContainer.h"
#include "items/ui/ItemDragHandler.h"
#include "items/ui/Slot.h"

#include <array>

namespace vh
{
namespace
{

constexpr std::string_view kInventory = "Inventory";
constexpr std::string_view kHotbar = "Hotbar";
constexpr std::string_view kDurability = "Durability";

// Fills {0} in the text: with "Hotbar", NoGuiCollectionWarning ends up naming the collection
// 'Hotbar'.
std::string WithName(std::string_view text, std::string_view name)
{
    const std::array<std::string, 1> arguments{std::string(name)};
    return FormatTemplate(text, arguments);
}

std::vector<std::shared_ptr<ItemHolder>> MakeHolders(int count)
{
    std::vector<std::shared_ptr<ItemHolder>> holders;
    // Each turn makes a holder of its own; constructing the vector from a count and one pointer
    // would make all slots share a single holder.
    for (int i = 0; i < count; ++i)
        holders.push_back(std::make_shared<ItemHolder>());
    return holders;
}

} // namespace

InventoryController::InventoryController() = default;

InventoryController::~InventoryController() = default;

void InventoryController::Configure(const engine::Config& c)
{
    c.Read("m_ItemDatabase", m_ItemDatabase);
    c.Read("m_InventorySize", m_InventorySize);
    c.Read("m_HotbarSize", m_HotbarSize);
    c.Read("Saved", Saved);
    c.Read("m_EquipmentList", m_EquipmentList);
    c.Read("m_DropOffset", m_DropOffset);
    c.Read("m_DropAngularFactor", m_DropAngularFactor);
    c.Read("m_DropSpeed", m_DropSpeed);
    c.ReadRef("worldCamera", worldCamera);
    c.Read("DeathObject", DeathObject);
    c.Read("m_EquipClips", m_EquipClips);
    c.Read("m_EquipVolume", m_EquipVolume);
    c.Read("m_EquipPitch", m_EquipPitch);
    if (m_InventorySize < 0)
        c.Fail("m_InventorySize", "must not be negative");
    if (m_HotbarSize < 0)
        c.Fail("m_HotbarSize", "must not be negative");
}

// Looked up at each call instead of being stored, so the result follows a change of the active
// scene.
InventoryController* InventoryController::Instance()
{
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->ActiveScene().Singleton<InventoryController>() : nullptr;
}

void InventoryController::Awake()
{
    // A database that is already set is kept. Otherwise the controller's own content file comes
    // first, then the game controller's loaded database, then its file name. The loaded one is a
    // raw pointer, wrapped by the aliasing constructor over an empty shared_ptr: that has no
    // reference count and will not delete the database.
    if (!m_Database)
    {
        GameController* game = GameController::Instance();
        if (!m_ItemDatabase.empty())
            m_Database = ItemDatabaseCache::Get(m_ItemDatabase);
        else if (game && game->GetItemDatabase())
            // The game controller's database belongs to the run's cache, which outlives every scene.
            m_Database =
                std::shared_ptr<const ItemDatabase>(std::shared_ptr<const ItemDatabase>(), game->GetItemDatabase());
        else if (game && !game->m_ItemDatabase.empty())
            // The game controller has not woken up yet; its database comes from the same cache.
            m_Database = ItemDatabaseCache::Get(game->m_ItemDatabase);
    }
    if (!m_Database)
    {
        // Awake carries on after this, so the holders are still made and bound; it is AddFoundItem
        // that refuses to add while the controller is disabled.
        engine::Log::Error(NoDatabaseError);
        SetEnabled(false);
    }

    // A SetState request runs TryChange_State, which sets State, and the change listener below
    // then tells the interface.
    SetState.SetTryer([this](ET::InventoryState state) { return TryChange_State(state); });
    State.AddChangeListener([this](const ET::InventoryState& state) { OnChanged_State(state); });
    BindCollections();
    FindPlayer();
}

void InventoryController::Start()
{
    // A second chance for a player that was not there in Awake. If one was found, FindPlayer
    // returns at once, so the listeners are not added twice.
    FindPlayer();
    if (ItemDragHandler* drag = ItemDragHandler::Instance(); drag && !m_DragHandler)
    {
        m_DragHandler = drag;
        m_Dropped = drag->PlayerDroppedItem.AddListener(
            [this](ItemContainer&, Slot&, const std::shared_ptr<SavableItem>& item, bool& thrown) {
                // The flag is passed by reference, so an item that another listener has already
                // thrown is not thrown a second time.
                if (!thrown)
                    thrown = Try_DropItem(item, nullptr);
            });
    }
    RestoreGame();
}

void InventoryController::OnDestroy()
{
    if (PlayerEventHandler* player = m_Player.Get())
    {
        player->ChangeHealth.RemoveListener(m_HealthChanged);
        player->Death.RemoveListener(m_Died);
    }
    if (ItemDragHandler* drag = m_DragHandler.Get())
        drag->PlayerDroppedItem.RemoveListener(m_Dropped);
    // The holders are shared and may outlive this controller, while their listeners capture it, so
    // they are removed here. Both vectors grow together in BindCollections, so index i pairs a
    // holder with its own handle.
    for (std::size_t i = 0; i < m_EquipmentHolders.size() && i < m_EquipmentUpdated.size(); ++i)
        m_EquipmentHolders[i]->Updated.RemoveListener(m_EquipmentUpdated[i]);
    m_EquipmentUpdated.clear();
}

void InventoryController::BindCollections()
{
    if (m_Bound)
        return;
    // A second run would replace the holders, losing what they contain, and add the equipment
    // entries twice.
    m_Bound = true;
    if (GUIController* gui = GUIController::Instance())
    {
        // Containers may have been built after the interface listed them.
        gui->RefreshContainers();
        // The list must be filled before the GetCollection calls below, which search it first.
        // TryRemoveItem later searches nothing else.
        for (ItemContainer* container : gui->Containers())
            m_AllCollections.emplace_back(container);
    }

    // The holders are made whether or not a container shows them. With no container on screen a
    // warning is logged, and code that reads the holders directly, such as GetItemCount, still
    // works.
    m_InventoryCollection = MakeHolders(m_InventorySize);
    m_HotbarCollection = MakeHolders(m_HotbarSize);
    if (ItemContainer* inventory = GetCollection(kInventory))
        inventory->Setup(m_InventoryCollection);
    else
        engine::Log::Warning(WithName(NoGuiCollectionWarning, kInventory));
    if (ItemContainer* hotbar = GetCollection(kHotbar))
        hotbar->Setup(m_HotbarCollection);
    else
        engine::Log::Warning(WithName(NoGuiCollectionWarning, kHotbar));

    // m_EquipmentUpdated, m_EquipmentHolders and m_WornItems each get one entry per name, even
    // when the container is missing. Their indices must stay equal, as On_EquipmentHolderUpdated
    // and OnDestroy rely on it.
    for (const std::string& name : m_EquipmentList)
    {
        auto holder = std::make_shared<ItemHolder>();
        m_EquipmentUpdated.push_back(
            holder->Updated.AddListener([this](ItemHolder& h) { On_EquipmentHolderUpdated(h); }));
        m_EquipmentHolders.push_back(holder);
        m_WornItems.push_back(nullptr);
        if (ItemContainer* container = GetCollection(name))
            container->Setup(holder);
        else
            engine::Log::Warning(WithName(NoGuiCollectionWarning, name));
    }
}

void InventoryController::FindPlayer()
{
    if (m_Player)
        return;
    GameController* game = GameController::Instance();
    PlayerEventHandler* player = game ? game->LocalPlayer() : nullptr;
    if (!player)
        return;
    m_Player = player;
    m_HealthChanged = player->ChangeHealth.AddListener([this](const HealthEventData& d) { On_HealthChanged(d); });
    m_Died = player->Death.AddListener([this] { On_PlayerDeath(); });
}

ItemContainer* InventoryController::GetCollection(std::string_view name) const
{
    for (const engine::Ref<ItemContainer>& container : m_AllCollections)
        if (container && container->ContainerName() == name)
            return container.Get();
    // A layout added while the game runs joins the interface's list, not this one.
    if (const GUIController* gui = GUIController::Instance())
        for (ItemContainer* container : gui->Containers())
            if (container->ContainerName() == name)
                return container;
    return nullptr;
}

// The lookup comes in as a function so that it runs after the database check: the callers' lambdas
// dereference m_Database without testing it. The count is cleared first, so a refusal at any step
// reports 0 added.
bool InventoryController::AddFoundItem(const std::function<const ItemData*()>& find, int amount,
                                       std::string_view collection, int& added)
{
    added = 0;
    if (!Enabled() || !m_Database)
        return false;
    ItemContainer* container = GetCollection(collection);
    if (!container)
    {
        engine::Log::Warning(WithName(NoCollectionWarning, collection));
        return false;
    }
    const ItemData* data = find();
    return data && container->TryAddItem(*data, amount, added);
}

bool InventoryController::AddItemToCollection(std::string_view itemName, int amount, std::string_view collection,
                                              int& added)
{
    return AddFoundItem([&] { return m_Database->FindItemByName(itemName); }, amount, collection, added);
}

bool InventoryController::AddItemToCollection(std::string_view itemName, int amount, std::string_view collection)
{
    int added = 0;
    return AddItemToCollection(itemName, amount, collection, added);
}

bool InventoryController::AddItemToCollection(int itemId, int amount, std::string_view collection, int& added)
{
    return AddFoundItem([&] { return m_Database->FindItemById(itemId); }, amount, collection, added);
}

bool InventoryController::AddItemToCollection(int itemId, int amount, std::string_view collection)
{
    int added = 0;
    return AddItemToCollection(itemId, amount, collection, added);
}

bool InventoryController::TryChange_State(ET::InventoryState state)
{
    if (!ET::IsKnownState(static_cast<std::int32_t>(state)))
    {
        engine::Log::Warning("The inventory has no state " + inventory::Decimal(static_cast<int>(state)) +
                             "; it stays as it is.");
        return false;
    }
    const float now = engine::Time::Now();
    // The limit itself is still refused: after a change at 10.0 seconds, a request at 10.5 fails.
    // The stored time starts at 0, so requests in the first half second of game time fail too. An
    // unknown state was turned away above and does not restart the wait.
    if (now - m_LastTimeToggledInventory <= kStateChangeInterval)
        return false;
    // Stored before State is set, so a listener that asks for another change during the
    // notification falls inside the interval and is refused.
    m_LastTimeToggledInventory = now;
    State.Set(state);
    if (engine::EventSystem* events = engine::EventSystem::Current())
        events->SetSelectedGameObject(nullptr);
    return true;
}

void InventoryController::OnChanged_State(ET::InventoryState state)
{
    // The interface learns just whether the state is Closed; it is not told which of the open
    // states was chosen.
    if (GUIController* gui = GUIController::Instance())
        gui->OnChanged_InventoryState(state == ET::InventoryState::Closed);
}

int InventoryController::GetItemCount(std::string_view name) const
{
    // Items in the hotbar and in the equipment holders are not counted.
    return CollectionUtils::GetItemCount(name, m_InventoryCollection);
}

void InventoryController::RemoveItems(std::string_view name, int amount)
{
    CollectionUtils::RemoveItems(name, amount, m_InventoryCollection);
}

// Compares instances, not names, and stops at the first container that gives the item up. A
// container that joined the interface after BindCollections is not searched.
bool InventoryController::TryRemoveItem(const SavableItem* item)
{
    if (!item)
        return false;
    for (const engine::Ref<ItemContainer>& container : m_AllCollections)
        if (container && container->TryRemoveItem(item))
            return true;
    return false;
}

// Empties whole slots instead of removing an amount by name. The container comes from the
// interface, so without an interface nothing is removed.
void InventoryController::RemoveItemsFromCollection(std::string_view name)
{
    const GUIController* gui = GUIController::Instance();
    ItemContainer* container = gui ? gui->GetContainer(name) : nullptr;
    if (!container)
        return;
    for (Slot* slot : container->Slots())
        if (ItemHolder* holder = slot->ItemHolder(); holder && holder->HasItem())
            holder->SetItem(nullptr);
}

void InventoryController::On_HealthChanged(const HealthEventData& data)
{
    // The negated test also turns away a change that is not a number, along with healing and zero.
    if (!(data.Delta < 0.f))
        return;
    for (const std::shared_ptr<ItemHolder>& holder : m_EquipmentHolders)
    {
        // This copy of the pointer keeps the item, and with it the durability value, alive while
        // the holder is changed below.
        const std::shared_ptr<SavableItem> item = holder->CurrentItem();
        ItemProperty::Value* durability = item ? item->GetPropertyValue(kDurability) : nullptr;
        if (!durability)
            continue;
        // A hit costs each piece one point, however large the damage. A durability of 3 becomes 2
        // and the piece stays; 1 becomes 0 and the holder is emptied. The default value is carried
        // over unchanged.
        const ItemProperty::Float worn(durability->m_Float.Current() - 1.f, durability->m_Float.Default());
        durability->SetValue(ItemProperty::Type::Float, worn);
        if (worn.Current() <= 0.f)
            holder->SetItem(nullptr);
    }
}

void InventoryController::On_EquipmentHolderUpdated(ItemHolder& holder)
{
    // The sound is for putting a piece on: wear and stack changes update the holder too, and a hit must not
    // sound like dressing.
    bool newPiece = false;
    for (std::size_t i = 0; i < m_EquipmentHolders.size(); ++i)
        if (m_EquipmentHolders[i].get() == &holder)
        {
            newPiece = holder.HasItem() && holder.CurrentItem().get() != m_WornItems[i];
            // Recorded before EquipmentChanged is sent, so a listener that updates the same holder
            // does not make the piece count as new again. Taking a piece off stores null, so
            // putting the same one back on does sound.
            m_WornItems[i] = holder.CurrentItem().get();
        }
    EquipmentChanged.Send(holder);
    if (newPiece)
        PlayEquipSound();
}

void InventoryController::PlayEquipSound() const
{
    if (m_EquipClips.empty())
        return;
    // The index relies on the integer Range leaving out its upper bound: with one clip, Range(0,
    // 1) has to give 0.
    const std::string& clip =
        m_EquipClips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(m_EquipClips.size())))];
    if (clip.empty())
        return;
    engine::Audio::PlayOneShot2D(clip, engine::Random::Range(m_EquipVolume.x, m_EquipVolume.y),
                                 engine::Random::Range(m_EquipPitch.x, m_EquipPitch.y));
}

// The camera is worked out at every call, so one that is assigned or replaced during play is
// picked up by the next throw.
engine::GameObject* InventoryController::DropCamera() const
{
    if (engine::GameObject* camera = worldCamera.Get())
        return camera;
    const GameController* game = GameController::Instance();
    if (engine::GameObject* camera = game ? game->WorldCamera() : nullptr)
        return camera;
    return GetScene().FindWithTag("MainCamera");
}

} // namespace vh
