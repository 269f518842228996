#pragma once

#include "core/CoreComponents.h"
#include "core/GameController.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestWorld.h"
#include "items/ItemDatabase.h"
#include "items/ItemHolder.h"
#include "items/ItemTestDatabase.h"
#include "items/SavableItem.h"
#include "items/ui/GUIController.h"
#include "items/ui/ItemContainer.h"
#include "items/ui/ItemDragHandler.h"
#include "items/ui/ItemsUiComponents.h"
#include "items/ui/Slot.h"

#include <memory>
#include <string>
#include <vector>

namespace vh::test
{

using Holders = std::vector<std::shared_ptr<ItemHolder>>;

inline Holders MakeHolders(int count)
{
    Holders holders;
    for (int i = 0; i < count; ++i)
        holders.push_back(std::make_shared<ItemHolder>());
    return holders;
}

inline ItemProperty::Value BoolValue(const std::string& name, bool value)
{
    ItemProperty::Value v(name, ItemProperty::Type::Bool);
    v.m_Bool = value;
    return v;
}

// The UI world with the game's item database, a GUI controller on the canvas and a drag handler. Containers
// are rows of 64-unit slots made from the ItemSlot template; call Ready() once they are built.
class InventoryUiWorld : public UiTestWorld
{
public:
    InventoryUiWorld()
    {
        RegisterCoreComponents();
        RegisterItemsUiComponents();
        database = std::make_shared<ItemDatabase>(MakeDatabase(
            Category("Resources", Item("Log", 10), Item("Stone", 10)),
            Category("Weapons",
                     With(With(With(With(Item("Pistol"), FloatValue("Durability", 50, 100)), IntValue("Ammo", 5, 12)),
                               MarkerValue("Requires Ammo Mag")),
                          BoolValue("Has Ammo Mag", true))),
            Category("Armor", With(Item("Helmet"), FloatValue("Durability", 10, 10)))));
        Create("GameController")->AddComponent<GameController>()->SetItemDatabase(database);
    }

    // A container named `name` whose row of slots starts at (x, y); `slotsBefore` slots exist before any
    // binding.
    ItemContainer* AddContainer(const std::string& name, float x, float y, int slotsBefore = 0,
                                const std::string& extraFields = "")
    {
        const std::string json = R"({"name": ")" + name + R"(", "components": [
            {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0], "m_Pivot": [0, 0],
             "m_AnchoredPosition": [)" +
                                 std::to_string(x) + ", " + std::to_string(y) + R"(], "m_SizeDelta": [640, 64]},
            {"type": "LayoutGroup", "m_Type": 1, "m_CellSize": [64, 64], "m_Columns": 10, "m_FitHeight": true},
            {"type": "ItemContainer", "_Name": ")" +
                                 name + R"(", "m_SlotTemplate": "ItemSlot",
             "m_PreviewSize": )" +
                                 std::to_string(slotsBefore) + extraFields + "}]}";
        engine::GameObject* go = Build(json, canvasObject);
        return go ? go->GetComponent<ItemContainer>() : nullptr;
    }

    // Adds the GUI controller and the drag handler, runs their start, and opens the inventory.
    void Ready()
    {
        gui = canvasObject->AddComponent<GUIController>();
        drag = Create("ItemDragHandler")->AddComponent<ItemDragHandler>();
        Step();
        gui->OnChanged_InventoryState(false);
    }

    const ItemData& Data(const std::string& name) const { return *database->FindItemByName(name); }
    std::shared_ptr<SavableItem> Make(const std::string& name, int count = 1) const
    {
        return SavableItem::Create(Data(name), count);
    }

    static engine::Vector2 Centre(const Slot& slot)
    {
        return slot.GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect().Center();
    }
    static engine::Vector2 Centre(const ItemContainer& container, std::size_t index)
    {
        return Centre(*container.Slots().at(index));
    }

    // Drags with the finger from one point to another; with `split` the split key is held meanwhile.
    void Drag(const engine::Vector2& from, const engine::Vector2& to, bool split = false)
    {
        if (split)
        {
            Input().SetKey(engine::KeyCode::LeftShift, true);
            Step();
        }
        eventSystem->SimulateDrag(from, to);
        if (split)
        {
            Input().SetKey(engine::KeyCode::LeftShift, false);
            Step();
        }
    }

    // "Log 7" for a slot holding 7 logs, "" for an empty one.
    static std::string Shown(const Slot& slot)
    {
        if (!slot.HasItem())
            return "";
        return slot.CurrentItem()->Name() + " " + std::to_string(slot.CurrentItem()->CurrentInStack());
    }
    static std::vector<std::string> Shown(const ItemContainer& container, std::size_t count)
    {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < count; ++i)
            out.push_back(Shown(*container.Slots().at(i)));
        return out;
    }

    std::shared_ptr<ItemDatabase> database;
    GUIController* gui = nullptr;
    ItemDragHandler* drag = nullptr;
};

} // namespace vh::test
