/*
 * Builds the scene that the inventory tests share and gives short ways to make items and read
 * slots. The constructor registers the component types, opens the memory stores, then creates the
 * game controller, camera, containers, GUI controller and drag handler. AddPlayer completes the
 * world: it builds the player and runs one frame, and the slot accessors need it to have
 * succeeded, as they go through the player's InventoryController. Tests then put items into
 * holders directly and compare the strings from Shown. The stores are global, so one world has to
 * be gone before the next is made.
 */
#pragma once

#include "core/CoreComponents.h"
#include "core/GameController.h"
#include "core/PlayerEventHandler.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTestWorld.h"
#include "items/ItemDatabase.h"
#include "items/ItemHolder.h"
#include "items/ItemTestDatabase.h"
#include "items/SavableItem.h"
#include "items/inventory/Hotbar.h"
#include "items/inventory/InventoryComponents.h"
#include "items/inventory/InventoryController.h"
#include "items/ui/GUIController.h"
#include "items/ui/ItemContainer.h"
#include "items/ui/ItemDragHandler.h"
#include "items/ui/ItemsUiComponents.h"
#include "items/ui/Slot.h"
#include "persistence/GameStores.h"
#include "platform/store/MemoryKeyValueStore.h"

#include <memory>
#include <string>
#include <vector>

namespace vh::test
{

// Sets only the type and m_Bool; the number fields stay as the constructor leaves them.
inline ItemProperty::Value BoolProperty(const std::string& name, bool value)
{
    ItemProperty::Value v(name, ItemProperty::Type::Bool);
    v.m_Bool = value;
    return v;
}

// Takes and returns the item by value, so it can wrap nested With calls. An item that is not
// passed through here, such as Stone Dust, has no world object and cannot be thrown.
inline ItemData Placed(ItemData data, std::string worldObject)
{
    data.m_WorldObject = std::move(worldObject);
    return data;
}

// A few items of every kind the inventory treats differently. Those with a world object name the real
// pickup templates of the content folder.
inline std::shared_ptr<const ItemDatabase> MakeInventoryDatabase()
{
    // The Foundation has a world object as well as the buildable flag, so when a drop of it is
    // refused, the flag is the reason and not a missing template.
    ItemData foundation = Placed(Item("Foundation"), "Foundation");
    foundation.m_IsBuildable = true;
    // Log stacks to 10, which the tests' sums depend on: 15 logs become 10 and 5.
    ItemData log = Placed(Item("Log", 10), "Log Pickup");
    // Differs from the name "Log", so a test can tell which of the two a text shows; the feed uses
    // it when the language is TURKISH.
    log.m_DisplayName = "Odun";
    // The order matters: the item adder's test expects Log at index 0 and Stone Dust at 1. The
    // Chestplate's durability of 1 lets a single hit break it, and the marker sits on two pieces
    // so that they can overlap.
    return std::make_shared<ItemDatabase>(MakeDatabase(
        Category("Resources", std::move(log), Item("Stone Dust", 10)),
        Category("Weapons",
                 Placed(With(With(Item("Pistol"), FloatValue("Durability", 100, 100)), IntValue("Ammo", 5, 12)),
                        "Pistol Pickup")),
        Category("Helmets", With(With(Item("Helmet"), FloatValue("Durability", 10, 10)), IntValue("Defense", 5, 5))),
        Category("Chestplates",
                 With(With(Item("Chestplate"), FloatValue("Durability", 1, 1)), MarkerValue("Disable Underwear"))),
        Category("Leggings",
                 With(With(Item("Leggings"), FloatValue("Durability", 5, 5)), MarkerValue("Disable Underwear"))),
        Category("Drinks", Placed(With(With(Item("Refillable Bottle"), FloatValue("Container Amount", 0.5f, 0.5f)),
                                       MarkerValue("Refill")),
                                  "Refillable Bottle Pickup")),
        Category("Placeables", std::move(foundation))));
}

// A headless game screen: an "Inventory" grid of 24 slots (8 columns of 64 px from the top-left corner), a
// "Hotbar" row of 6 below it, and the one-slot equipment collections "Head", "Torso" and "Legs" on the
// right, with the GUI controller and the drag handler; a camera at head height looking along +Z; memory
// stores; and, once AddPlayer is called, the player carrying the inventory controller and the hotbar.
class InventoryWorld : public UiTestWorld
{
public:
    // With committedSave the save store is made from committedSave->Reopened(), so a test can
    // carry on from what an earlier world saved; otherwise it is a fresh memory store. The caller
    // keeps its own store.
    explicit InventoryWorld(std::shared_ptr<const ItemDatabase> db = MakeInventoryDatabase(),
                            const platform::MemoryKeyValueStore* committedSave = nullptr)
        : database(std::move(db))
    {
        // The JSON passed to Build names component types as strings, so the types are registered
        // before anything is built from it.
        RegisterCoreComponents();
        RegisterItemsUiComponents();
        RegisterInventoryComponents();
        engine::RegisterPhysicsComponents();
        engine::RegisterRenderComponents();
        if (committedSave)
        {
            // The raw pointer is taken before the move, which leaves the store at the same
            // address. GameStores owns it from then on; the first store passed to Use starts
            // empty.
            auto s = std::make_unique<platform::MemoryKeyValueStore>(committedSave->Reopened());
            save = s.get();
            GameStores::Use(std::make_unique<platform::MemoryKeyValueStore>(), std::move(s));
        }
        else
            save = static_cast<platform::MemoryKeyValueStore*>(&GameStores::UseMemory().save);
        // The stores are open by now, and the database is set before the containers and the player
        // are created.
        game = Create("GameController")->AddComponent<GameController>();
        game->SetItemDatabase(database);
        camera = Create("Camera");
        // Thrown items start from this camera, so the drop tests expect their height to be 1.6.
        camera->GetTransform().SetPosition({0.f, 1.6f, 0.f});
        game->SetWorldCamera(camera);

        // The areas must not overlap, or a drag could hit the wrong slot. The inventory is 8 * 64
        // = 512 wide and three rows, 192, high; the hotbar starts at 300 and the equipment at x
        // 700, in steps of 80 for slots 64 high.
        inventoryContainer = AddContainer("Inventory", 0, 0, 8);
        hotbarContainer = AddContainer("Hotbar", 0, 300, 6);
        head = AddContainer("Head", 700, 0, 1, R"(, "m_RequiredCategories": ["Helmets"])");
        torso = AddContainer("Torso", 700, 80, 1, R"(, "m_RequiredCategories": ["Chestplates"])");
        legs = AddContainer("Legs", 700, 160, 1, R"(, "m_RequiredCategories": ["Leggings"])");
        // Added after the containers. No frame is run here; the Step in AddPlayer is the first.
        gui = canvasObject->AddComponent<GUIController>();
        drag = Create("ItemDragHandler")->AddComponent<ItemDragHandler>();
    }
    // Closes the global stores for the next world. The save pointer must not be used after this.
    ~InventoryWorld() override { GameStores::Close(); }

    ItemContainer* AddContainer(const std::string& name, float x, float y, int columns, const std::string& extra = "")
    {
        // The name becomes both the object's name and the container's _Name, which m_EquipmentList
        // and DropItemsFromCollection refer to. It is pasted in unescaped, so it must hold no
        // quotes. The extra text follows the last field and has to start with a comma. Eight
        // columns give a width of 512; the height of 64 is one row, and m_FitHeight lets the grid
        // grow.
        const std::string json = R"({"name": ")" + name + R"(", "components": [
            {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0], "m_Pivot": [0, 0],
             "m_AnchoredPosition": [)" +
                                 std::to_string(x) + ", " + std::to_string(y) + R"(],
             "m_SizeDelta": [)" + std::to_string(columns * 64) +
                                 R"(, 64]},
            {"type": "LayoutGroup", "m_Type": 1, "m_CellSize": [64, 64], "m_Columns": )" +
                                 std::to_string(columns) +
                                 R"(, "m_FitHeight": true},
            {"type": "ItemContainer", "_Name": ")" +
                                 name + R"(", "m_SlotTemplate": "ItemSlot")" + extra + "}]}";
        engine::GameObject* go = Build(json, canvasObject);
        return go ? go->GetComponent<ItemContainer>() : nullptr;
    }

    // The player object with the hub, the inventory controller (equipment "Head", "Torso", "Legs"), the
    // hotbar and any further components (JSON objects, each starting with a comma); fields are added to the
    // controller's and the hotbar's (each starting with a comma). Then one frame runs their Start.
    PlayerEventHandler* AddPlayer(const std::string& controllerFields = "", const std::string& moreComponents = "",
                                  const std::string& hotbarFields = "")
    {
        // The texts are pasted into the JSON as they are, so a missing leading comma breaks the
        // whole object.
        playerObject = Build(R"({"name": "Player", "components": [
            {"type": "PlayerEventHandler"},
            {"type": "InventoryController", "m_EquipmentList": ["Head", "Torso", "Legs"])" +
                             controllerFields + R"(},
            {"type": "Hotbar")" +
                             hotbarFields + "}" + moreComponents + "]}");
        // On failure player, inventory and hotbar stay null, and the slot accessors must not be
        // called.
        if (!playerObject)
            return nullptr;
        player = playerObject->GetComponent<PlayerEventHandler>();
        inventory = playerObject->GetComponent<InventoryController>();
        hotbar = playerObject->GetComponent<Hotbar>();
        Step();
        return player;
    }

    // Some logged line contains `part` (content errors carry the file and object before the problem).
    bool LoggedPart(const std::string& part)
    {
        // Matches a substring, so an empty part is found in whichever line comes first; with no
        // lines the result is false.
        for (const engine::LogLine& line : Log().Lines())
            if (line.text.find(part) != std::string::npos)
                return true;
        return false;
    }

    // The name must exist in the database, as the result is dereferenced unchecked.
    const ItemData& Data(const std::string& name) const { return *database->FindItemByName(name); }
    std::shared_ptr<SavableItem> Make(const std::string& name, int count = 1) const
    {
        // Each call gives a new instance, so tests can follow one item by comparing pointers.
        return SavableItem::Create(Data(name), count);
    }

    // An index past the end throws std::out_of_range. For Equipment, 0 is Head, 1 Torso and 2
    // Legs, because each of these has one slot.
    ItemHolder& InventorySlot(std::size_t i) const { return *inventory->InventoryHolders().at(i); }
    ItemHolder& HotbarSlot(std::size_t i) const { return *inventory->HotbarHolders().at(i); }
    ItemHolder& Equipment(std::size_t i) const { return *inventory->GetEquipmentHolders().at(i); }

    // "Log 7" for a holder holding 7 logs, "" for an empty one.
    static std::string Shown(const ItemHolder& holder)
    {
        if (!holder.HasItem())
            return "";
        return holder.CurrentItem()->Name() + " " + std::to_string(holder.CurrentItem()->CurrentInStack());
    }
    static std::vector<std::string> Shown(const std::vector<std::shared_ptr<ItemHolder>>& holders)
    {
        std::vector<std::string> out;
        for (const auto& holder : holders)
            out.push_back(Shown(*holder));
        return out;
    }
    static float Current(const ItemHolder& holder, const std::string& property)
    {
        // Returns -1 for an empty holder or an item without the property. Int values are converted
        // to float and other types are read from m_Float, so this suits Int and Float properties
        // only.
        const ItemProperty::Value* v = holder.HasItem() ? holder.CurrentItem()->GetPropertyValue(property) : nullptr;
        if (!v)
            return -1.f;
        return v->m_Type == ItemProperty::Type::Int ? static_cast<float>(v->m_Int.Current()) : v->m_Float.Current();
    }

    static engine::Vector2 Centre(const ItemContainer& container, std::size_t index)
    {
        // The middle of the slot's rectangle on screen, as a start point for SimulateDrag.
        return container.Slots()
            .at(index)
            ->GetGameObject()
            .GetComponent<engine::RectTransform>()
            ->ScreenRect()
            .Center();
    }

    std::shared_ptr<const ItemDatabase> database;
    // Owned by GameStores and valid until the destructor closes it.
    platform::MemoryKeyValueStore* save = nullptr;
    GameController* game = nullptr;
    engine::GameObject* camera = nullptr;
    ItemContainer* inventoryContainer = nullptr;
    ItemContainer* hotbarContainer = nullptr;
    ItemContainer* head = nullptr;
    ItemContainer* torso = nullptr;
    ItemContainer* legs = nullptr;
    GUIController* gui = nullptr;
    ItemDragHandler* drag = nullptr;
    // This and the three pointers below, drawn from the player object, are null until AddPlayer
    // succeeds.
    engine::GameObject* playerObject = nullptr;
    PlayerEventHandler* player = nullptr;
    InventoryController* inventory = nullptr;
    Hotbar* hotbar = nullptr;
};

} // namespace vh::test
