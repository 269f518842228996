#pragma once

#include "core/MessageFeed.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "items/inventory/InventoryWorld.h"
#include "ui/menus/ExtraMenu.h"
#include "ui/menus/UiMenusComponents.h"
#include "world/WorldComponents.h"

#include <string>
#include <vector>

namespace vh::test
{

// The feed as the world sees it: every line pushed, with its colour and height.
class RecordingFeed : public MessageFeed
{
public:
    struct Line
    {
        std::string text;
        engine::Color color;
        float height = 0.f;
    };
    bool PushMessage(std::string_view message, const engine::Color& color, float lineHeight) override
    {
        lines.push_back({std::string(message), color, lineHeight});
        return true;
    }
    std::vector<Line> lines;
};

// The items the world's tests gather and loot.
inline std::shared_ptr<const ItemDatabase> MakeWorldDatabase()
{
    ItemData bottle = With(With(With(Item("Refillable Bottle"), FloatValue("Container Amount", 0.5f, 0.5f)),
                                FloatValue("Container Capacity", 0.5f, 0.5f)),
                           MarkerValue("Refill"));
    return std::make_shared<ItemDatabase>(MakeDatabase(
        Category("Resources", Item("Log", 200), Item("Stone", 200), Item("Metal Ore", 100), Item("Sulfur Ore", 100),
                 Item("Cloth", 10)),
        Category("Ammunition", Item("Pistol Bullet", 64)),
        Category("Weapons", With(With(Item("Pistol"), FloatValue("Durability", 100, 100)), IntValue("Ammo", 5, 12))),
        Category("Helmets", With(Item("Helmet"), FloatValue("Durability", 10, 10))),
        Category("Drinks", std::move(bottle))));
}

// A game scene for the world: the inventory screen and the player's inventory controller (InventoryWorld), a
// physics world, the in-game menu on "Canvas" that counts, and a feed that records what is pushed.
class WorldTestWorld : public InventoryWorld
{
public:
    explicit WorldTestWorld(std::shared_ptr<const ItemDatabase> db = MakeWorldDatabase(),
                            const platform::MemoryKeyValueStore* committedSave = nullptr)
        : InventoryWorld(std::move(db), committedSave)
    {
        RegisterUiMenusComponents();
        RegisterWorldComponents();
        physics = GetEngine().AddSystem(std::make_unique<engine::PhysicsWorld>());
        menu = canvasObject->AddComponent<ExtraMenu>();
        feed = Create("Feed")->AddComponent<RecordingFeed>();
    }

    // A static box of the "Building" layer centred at `position`.
    engine::GameObject* Building(const engine::Vector3& position, const engine::Vector3& size = engine::Vector3(2.f))
    {
        engine::GameObject* go = Create("Wall");
        go->SetLayer(engine::Layers::NameToLayer("Building"));
        go->GetTransform().SetPosition(position);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }

    // Logs and counts in the inventory's "Inventory" holders.
    int Count(const std::string& item) const { return inventoryContainer->GetItemCount(item); }

    std::vector<std::string> FeedTexts() const
    {
        std::vector<std::string> out;
        for (const RecordingFeed::Line& line : feed->lines)
            out.push_back(line.text);
        return out;
    }

    engine::PhysicsWorld* physics = nullptr;
    ExtraMenu* menu = nullptr;
    RecordingFeed* feed = nullptr;
};

} // namespace vh::test
