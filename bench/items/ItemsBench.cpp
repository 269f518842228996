#include "items/CollectionUtils.h"
#include "items/ItemDatabase.h"
#include "items/SavableItem.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace vh
{
namespace
{

using ItemProperty::Type;
using ItemProperty::Value;

constexpr int InventorySize = 24;

Value Make(const char* name, Type type)
{
    Value value(name, type);
    switch (type)
    {
    case Type::Float:
        value.m_Float = ItemProperty::Float(150.f, 150.f);
        break;
    case Type::Int:
        value.m_Int = ItemProperty::Int(0, 30);
        break;
    case Type::String:
        value.m_String = "5.56 Bullet";
        break;
    case Type::Bool:
        value.m_Bool = false;
        break;
    case Type::RandomInt:
        value.m_RandomInt = ItemProperty::RandomInt(20, 31);
        break;
    default:
        break;
    }
    return value;
}

// A rifle with eight properties, a stackable material and a second material to fill slots with.
ItemDatabase MakeDatabase()
{
    ItemData rifle;
    rifle.m_Name = "Assault Rifle";
    rifle.m_Descriptions = {"Loaded {1} / {2}.", "", "Dolu {1} / {2}."};
    for (auto [name, type] : {std::pair{"Durability", Type::Float},
                              {"Ammo", Type::Int},
                              {"Ammo Capacity", Type::Int},
                              {"Ammo Type", Type::String},
                              {"Requires Ammo Mag", Type::None},
                              {"Has Ammo Mag", Type::Bool},
                              {"Aim0", Type::None},
                              {"Can Dismantle", Type::None}})
        rifle.m_PropertyValues.push_back(Make(name, type));
    ItemData log;
    log.m_Name = "Log";
    log.m_StackSize = 200;
    ItemData stone;
    stone.m_Name = "Stone";
    stone.m_StackSize = 200;
    ItemCategory category;
    category.m_Name = "All";
    category.m_Items.push_back(std::move(rifle));
    category.m_Items.push_back(std::move(log));
    category.m_Items.push_back(std::move(stone));
    std::vector<ItemCategory> categories;
    categories.push_back(std::move(category));
    return ItemDatabase(std::move(categories));
}

struct Inventory
{
    std::vector<std::unique_ptr<ItemHolder>> holders;
    int refreshes = 0;

    Inventory()
    {
        for (int i = 0; i < InventorySize; ++i)
        {
            holders.push_back(std::make_unique<ItemHolder>());
            // Stands in for the slot that redraws on every update.
            holders.back()->Updated.AddListener([this](ItemHolder&) { ++refreshes; });
        }
    }
};

// 24 slots full of another item: the walk offers the amount to every slot and places nothing.
void BM_AddItem_FullInventory(benchmark::State& state)
{
    const ItemDatabase db = MakeDatabase();
    Inventory inventory;
    for (auto& holder : inventory.holders)
        holder->SetItem(SavableItem::Create(*db.FindItemByName("Stone"), 200));
    const ItemData& log = *db.FindItemByName("Log");
    for (auto _ : state)
        benchmark::DoNotOptimize(CollectionUtils::AddItem(log, 5, inventory.holders));
}
BENCHMARK(BM_AddItem_FullInventory);

// The gathering case: 23 slots of another item and a partial stack in the last slot, topped up by 5
// (then taken off again so every iteration finds the same inventory).
void BM_AddItem_TopUpLastSlot(benchmark::State& state)
{
    const ItemDatabase db = MakeDatabase();
    Inventory inventory;
    for (int i = 0; i < InventorySize - 1; ++i)
        inventory.holders[static_cast<std::size_t>(i)]->SetItem(SavableItem::Create(*db.FindItemByName("Stone"), 200));
    inventory.holders.back()->SetItem(SavableItem::Create(*db.FindItemByName("Log"), 50));
    const ItemData& log = *db.FindItemByName("Log");
    int removed = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(CollectionUtils::AddItem(log, 5, inventory.holders));
        inventory.holders.back()->RemoveFromStack(5, removed);
    }
}
BENCHMARK(BM_AddItem_TopUpLastSlot);

// An empty inventory receiving 24 stacks' worth of rifles: 24 new instances with 8 properties each.
void BM_AddItem_NewStacksInEverySlot(benchmark::State& state)
{
    const ItemDatabase db = MakeDatabase();
    Inventory inventory;
    const ItemData& rifle = *db.FindItemByName("Assault Rifle");
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(CollectionUtils::AddItem(rifle, InventorySize, inventory.holders));
        state.PauseTiming();
        for (auto& holder : inventory.holders)
            holder->SetItem(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddItem_NewStacksInEverySlot);

void BM_SavableItem_Create8Properties(benchmark::State& state)
{
    const ItemDatabase db = MakeDatabase();
    const ItemData& rifle = *db.FindItemByName("Assault Rifle");
    for (auto _ : state)
        benchmark::DoNotOptimize(SavableItem::Create(rifle, 1));
}
BENCHMARK(BM_SavableItem_Create8Properties);

// As a split, a save restore or a loot move does: the values of another instance.
void BM_SavableItem_Create8CustomProperties(benchmark::State& state)
{
    const ItemDatabase db = MakeDatabase();
    const ItemData& rifle = *db.FindItemByName("Assault Rifle");
    const auto source = SavableItem::Create(rifle, 1);
    const std::vector<Value> values = ItemProperty::CloneAll(source->CurrentPropertyValues());
    for (auto _ : state)
        benchmark::DoNotOptimize(SavableItem::Create(rifle, 1, &values));
}
BENCHMARK(BM_SavableItem_Create8CustomProperties);

} // namespace
} // namespace vh
