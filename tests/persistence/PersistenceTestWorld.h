#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "items/ItemDatabase.h"
#include "items/ItemHolder.h"
#include "items/ItemTestDatabase.h"
#include "persistence/GameStores.h"
#include "persistence/IBuildingStorage.h"
#include "persistence/ISaveable.h"
#include "persistence/SaveStore.h"
#include "persistence/SlotRecord.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "support/TestWorld.h"

#include <memory>
#include <string>
#include <vector>

namespace vh::test
{

// A headless world whose game stores are fresh memory stores.
class PersistenceWorld : public TestWorld
{
public:
    explicit PersistenceWorld(std::uint64_t seed = 12345) : TestWorld(seed)
    {
        auto stores = GameStores::UseMemory();
        settings = static_cast<platform::MemoryKeyValueStore*>(&stores.settings);
        save = static_cast<platform::MemoryKeyValueStore*>(&stores.save);
    }
    ~PersistenceWorld() override { GameStores::Close(); }

    // Continues on the stores as a restart finds them: only what was committed.
    void Install(const platform::MemoryKeyValueStore& committedSettings,
                 const platform::MemoryKeyValueStore& committedSave)
    {
        auto s = std::make_unique<platform::MemoryKeyValueStore>(committedSettings.Reopened());
        auto g = std::make_unique<platform::MemoryKeyValueStore>(committedSave.Reopened());
        settings = s.get();
        save = g.get();
        GameStores::Use(std::move(s), std::move(g));
    }

    // An object with a tag.
    engine::GameObject* Tagged(const std::string& name, const std::string& tag)
    {
        engine::GameObject* go = Create(name);
        go->SetTag(tag);
        return go;
    }

    platform::MemoryKeyValueStore* settings = nullptr;
    platform::MemoryKeyValueStore* save = nullptr;
};

// Items with the properties the records keep.
inline ItemDatabase MakeSaveDatabase()
{
    return MakeDatabase(
        Category("Weapons", With(With(Item("Pistol"), FloatValue("Durability", 300.f, 300.f)), IntValue("Ammo", 0, 12)),
                 With(Item("Helmet"), FloatValue("Durability", 80.f, 80.f))),
        Category("Supplies", Item("Log", 200),
                 With(With(Item("Refillable Bottle"), FloatValue("Container Amount", 1.f, 1.f)), MarkerValue("Refill")),
                 With(Item("Canteen"), FloatValue("Container Amount", 1.f, 1.f))));
}

// Every SaveGame call, in order, as "<object name>".
using SaveJournal = std::vector<std::string>;

// An owner that notes when it is saved, writes one key of its own and, like some owners do, flushes.
class RecordingOwner : public engine::Component, public ISaveable
{
public:
    SaveRole m_Role = SaveRole::Slots;
    SaveJournal* m_Journal = nullptr;
    bool m_FlushAfterWriting = false;

    void SaveGame() override
    {
        if (m_Journal)
            m_Journal->push_back(GetGameObject().Name());
        SaveStore::Get().SetInt(GetGameObject().Name() + "Saved", 1);
        if (m_FlushAfterWriting)
            SaveStore::Get().Flush();
    }
    SaveRole GetSaveRole() const override { return m_Role; }
};

// A storage box as the loot container keeps it: slots saved under its object name.
class SlotBox : public engine::Component, public ISaveable
{
public:
    // The items the box knows; set before it saves.
    const ItemDatabase* m_Database = nullptr;

    SlotBox() { Resize(8); }
    SlotBox(const SlotBox&) = delete;

    void Resize(int capacity)
    {
        m_Holders.clear();
        for (int i = 0; i < capacity; ++i)
            m_Holders.push_back(std::make_unique<ItemHolder>());
    }
    ItemHolder& Slot(int i) { return *m_Holders[static_cast<std::size_t>(i)]; }
    int Capacity() const { return static_cast<int>(m_Holders.size()); }

    void SaveGame() override
    {
        for (int i = 0; i < Capacity(); ++i)
            SlotRecord(SlotRecordFamilies::StorageBox, GetGameObject().Name(), i).Write(Slot(i), *m_Database);
    }
    void Restore(const ItemDatabase& database)
    {
        for (int i = 0; i < Capacity(); ++i)
            SlotRecord(SlotRecordFamilies::StorageBox, GetGameObject().Name(), i).Read(Slot(i), database);
    }

private:
    std::vector<std::unique_ptr<ItemHolder>> m_Holders;
};

// The building kit's storage, written as one string of the saved names of the boxes.
class NameListStorage : public engine::Component, public IBuildingStorage
{
public:
    std::vector<engine::Ref<engine::GameObject>> m_Parts;
    SaveJournal* m_Journal = nullptr;
    bool m_Fails = false;

    bool SaveStorage(platform::KeyValueStore& store) override
    {
        if (m_Journal)
            m_Journal->push_back(GetGameObject().Name());
        if (m_Fails)
            return false;
        std::string names;
        for (const auto& part : m_Parts)
            if (part)
                names += part->Name() + "\n";
        store.SetString(StorageKey, names);
        return true;
    }
};

} // namespace vh::test
