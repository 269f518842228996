/*
 * Supplies the shared ground for the crafting and station tests: a small item database and a world
 * in which the crafting components can be built from JSON. The free functions assemble items with
 * recipes and burn values, and CraftingWorld hands the finished database to its inventory base. It
 * then registers the component types, which has to happen before a test builds an object that
 * names one of them. Tests depend on the exact numbers and on the item order here, so a changed
 * value shifts their expected counts and times.
 */
#pragma once

#include "building/BuildingComponents.h"
#include "crafting/Anvil.h"
#include "crafting/CraftingComponents.h"
#include "crafting/SmeltingStation.h"
#include "engine/audio/AudioRegistration.h"
#include "items/inventory/InventoryWorld.h"
#include "persistence/PersistenceComponents.h"
#include "ui/menus/ExtraMenu.h"
#include "ui/menus/UiMenusComponents.h"

#include <memory>
#include <string>

namespace vh::test
{

// The text is not a constructor argument, so it is set afterwards on a value already typed as a
// string.
inline ItemProperty::Value StringValue(const std::string& name, const std::string& text)
{
    ItemProperty::Value v(name, ItemProperty::Type::String);
    v.m_String = text;
    return v;
}

// Works on its own copy of the item and returns it, so calls can be nested around Item and With.
// The duration is in seconds and the materials are those for a single piece.
inline ItemData Craftable(ItemData data, int duration, std::vector<RequiredItem> needs)
{
    data.m_IsCraftable = true;
    data.m_Recipe.m_Duration = duration;
    data.m_Recipe.m_RequiredItems = std::move(needs);
    return data;
}

// Fuels, ores, food and tools shaped like the game's own, small enough to reason about.
inline std::shared_ptr<const ItemDatabase> MakeCraftingDatabase()
{
    // Fuel time is in seconds of cooking: one log lasts as long as two ores at 5 s each.
    ItemData log = Placed(With(Item("Log", 200), FloatValue("Fuel Time", 10, 10)), "Log Pickup");
    log.m_DisplayName = "Odun";
    ItemData twig = With(Item("Twig", 50), FloatValue("Fuel Time", 5, 5));
    // An ore or food needs three things to cook: a burn time, the name of its result, and a marker
    // for the kind of station that accepts it.
    ItemData ore = With(
        With(With(Item("Metal Ore", 100), FloatValue("Burn Time", 5, 5)), StringValue("Burn Result", "Metal Fragment")),
        MarkerValue("NeedFurnace"));
    ItemData meat =
        With(With(With(Item("Raw Meat", 20), FloatValue("Burn Time", 3, 3)), StringValue("Burn Result", "Cooked Meat")),
             MarkerValue("NeedCampfire"));
    // Its result names an item that this database does not contain, which lets a test see what a
    // station does with an unknown result.
    ItemData mystery = With(
        With(With(Item("Mystery Ore", 100), FloatValue("Burn Time", 5, 5)), StringValue("Burn Result", "Unobtainium")),
        MarkerValue("NeedFurnace"));
    ItemData hatchet =
        Craftable(With(Item("Stone Hatchet"), FloatValue("Durability", 60, 60)), 10, {{"Log", 5}, {"Stone", 10}});
    ItemData sword = Craftable(With(Item("Sword"), FloatValue("Durability", 100, 100)), 10, {{"Metal Fragment", 10}});
    ItemData relic = With(Item("Relic"), FloatValue("Durability", 10, 100)); // not craftable
    // Craftable, but with a durability of 0 out of 0, the case in which a share of the full
    // durability cannot be computed by division.
    ItemData broken = Craftable(With(Item("Broken Thing"), FloatValue("Durability", 0, 0)), 10, {{"Log", 1}});
    // The order counts: tests find "Tools" at index 2, and the recipe list follows the order of
    // the items within it. The named items are moved in, so each can be used only once.
    return std::make_shared<ItemDatabase>(MakeDatabase(
        Category("Resources", std::move(log), std::move(twig), Item("Stone", 200), std::move(ore),
                 Item("Metal Fragment", 200), Item("Coal", 100), std::move(mystery)),
        Category("Food", std::move(meat), Item("Cooked Meat", 20)),
        Category("Tools", std::move(hatchet), std::move(sword), std::move(relic), std::move(broken),
                 Craftable(Item("Torch", 1), 3, {{"Log", 2}}), Craftable(Item("Plank", 10), 2, {{"Log", 2}}),
                 Craftable(Item("Bandage", 10), 3, {{"Stone", 1}}))));
}

// The inventory world with the crafting components, the in-game menu's coins on "Canvas" and helpers that
// make stations and anvils as the content does.
class CraftingWorld : public InventoryWorld
{
public:
    // Pass a committed save to start from what an earlier world stored; with the default null the
    // world gets no earlier save.
    explicit CraftingWorld(std::shared_ptr<const ItemDatabase> db = MakeCraftingDatabase(),
                           const platform::MemoryKeyValueStore* committedSave = nullptr)
        : InventoryWorld(std::move(db), committedSave)
    {
        RegisterCraftingComponents();
        RegisterBuildingComponents();
        RegisterPersistenceComponents();
        RegisterUiMenusComponents();
        engine::RegisterAudioComponents();
        // Added from code rather than JSON, so that every test has a coin balance on the canvas
        // without building a menu. The canvas object holds the component; the pointer is only
        // borrowed.
        menu = canvasObject->AddComponent<ExtraMenu>();
    }

    // A station object named `name`, with the fields given (each starting with a comma).
    SmeltingStation* AddStation(const std::string& name, SmeltingStationType type, const std::string& fields = "")
    {
        // The tag has to agree with the type, and any type but Campfire gets "Furnace". Name and
        // fields are pasted into the JSON unescaped, so a quote inside the name would break it.
        const char* tag = type == SmeltingStationType::Campfire ? "Campfire" : "Furnace";
        engine::GameObject* go = Build(R"({"name": ")" + name + R"(", "tag": ")" + tag +
                                       R"(", "components": [{"type": "SmeltingStation", "m_Type": )" +
                                       std::to_string(static_cast<int>(type)) + fields + "}]}");
        return go ? go->GetComponent<SmeltingStation>() : nullptr;
    }

    // Extra fields follow directly after the type, so they need the same leading comma as in
    // AddStation. The result is null if nothing was built.
    Anvil* AddAnvil(const std::string& name, const std::string& fields = "")
    {
        engine::GameObject* go =
            Build(R"({"name": ")" + name + R"(", "tag": "Anvil", "components": [{"type": "Anvil")" + fields + "}]}");
        return go ? go->GetComponent<Anvil>() : nullptr;
    }

    // Puts `count` of an item straight into a holder.
    void Put(ItemHolder& holder, const std::string& item, int count) { holder.SetItem(Make(item, count)); }

    // Lights a station as its panel's button does.
    static void Light(SmeltingStation& station)
    {
        // The flag is set first because TurnOnOff acts on it. Putting a station out is the same
        // call after setting the flag to false.
        station.turnedOn = true;
        station.TurnOnOff();
    }

    ExtraMenu* menu = nullptr;
};

} // namespace vh::test
