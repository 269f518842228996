// A damaged save.db or platform.db opened by the game's open path (GameStores::OpenFiles). The input damages a
// real store (the byte after the damage picks which of the two, the save when none is left):
// it replaces the file with its own bytes, truncates it, flips bytes or overwrites a page of the file or of
// its write-ahead log. Whatever the damage, the game must start: the file is either read or set aside whole
// (the bytes found, log included, under the ".corrupt-" name), the other stores beside it read as they were,
// no other file is touched, and a store that was read can still be saved to and read back.

#include "FuzzInput.h"
#include "FuzzSupport.h"
#include "persistence/GameStores.h"
#include "persistence/SaveStore.h"
#include "persistence/SettingsStore.h"
#include "platform/store/PlatformStore.h"
#include "platform/store/SqliteKeyValueStore.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace
{
using namespace vh;
namespace fs = std::filesystem;
using platform::SqliteKeyValueStore;

constexpr const char* kHarness = "store_file";
constexpr std::size_t kPage = 4096;

struct Pristine
{
    std::string save;     // save.db as a kill left it: the last commits still in the log
    std::string saveWal;  // its -wal
    std::string settings; // settings.db, closed
    std::map<std::string, std::string> settingsValues;
    std::map<std::string, std::string> saveValues; // what save.db and its log hold
};
Pristine g_Pristine;

void Expect(bool ok, const std::string& what)
{
    if (!ok)
        fuzz::Fail(kHarness, what);
}

// A save of a late game in miniature: slot records of boxes and stations, the player's values and the
// building storage (longer than a page), written in two commits so that the second stays in the log.
void WriteSave(platform::KeyValueStore& save, int generation)
{
    for (int box = 0; box < 12; ++box)
        for (int slot = 0; slot < 8; ++slot)
        {
            const std::string owner = "Storage - " + std::to_string(box * 37 + 5);
            save.SetString(owner + "Storage_" + std::to_string(slot), slot % 2 ? "Log" : "Metal Fragment");
            save.SetInt(owner + "StorageAmount_" + std::to_string(slot), generation * 10 + slot);
            save.SetFloat(owner + "StorageEsyalarDura_" + std::to_string(slot), 0.5f * static_cast<float>(slot));
        }
    save.SetFloat("PlayerX", 12.5f * static_cast<float>(generation));
    save.SetInt("Saved", 1);
    std::string storage;
    for (int part = 0; part < 200; ++part)
        storage += "Wall(Clone);" + std::to_string(part) + ";1.5;0;2.25;0;90;0\n";
    save.SetString("BuildingStorage", storage);
}

// Every key with its type and value, as text.
std::map<std::string, std::string> Contents(const platform::KeyValueStore& store)
{
    std::map<std::string, std::string> contents;
    for (const std::string& key : store.Keys())
    {
        const platform::ValueType type = store.TypeOf(key);
        std::string value = type == platform::ValueType::Int     ? std::to_string(store.GetInt(key))
                            : type == platform::ValueType::Float ? std::to_string(store.GetFloat(key))
                                                                 : store.GetString(key);
        contents[key] = std::string(platform::ValueTypeName(type)) + " " + value;
    }
    return contents;
}

std::map<std::string, std::string> Listing(const std::string& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] = fuzz::ReadFile(entry.path().string());
    return files;
}

void Flip(std::string& bytes, fuzz::FuzzInput& in, std::size_t count)
{
    for (std::size_t i = 0; i < count && !in.Empty() && !bytes.empty(); ++i)
    {
        const std::size_t at = in.U32() % bytes.size();
        bytes[at] = static_cast<char>(bytes[at] ^ (in.Byte() | 1));
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    const std::string dir = fuzz::ScratchDirectory() + "/pristine";
    fuzz::EmptyDirectory(dir);
    {
        SqliteKeyValueStore settings(dir + "/settings.db");
        settings.SetString("Language", "TURKISH");
        settings.SetInt("Quality", 2);
        settings.SetFloat("Volume", 0.75f);
        Expect(settings.Flush(), "cannot write the settings store");
    }
    g_Pristine.settings = fuzz::ReadFile(dir + "/settings.db");
    {
        // Closing folds the log into the file, so the first save ends up in the file...
        SqliteKeyValueStore save(dir + "/save.db");
        WriteSave(save, 1);
        Expect(save.Flush(), "cannot write the save store");
    }
    {
        // ...and the second, copied while the store is open, only in the log.
        SqliteKeyValueStore keeper(dir + "/save.db");
        WriteSave(keeper, 2);
        Expect(keeper.Flush(), "cannot write the second save");
        g_Pristine.save = fuzz::ReadFile(dir + "/save.db");
        g_Pristine.saveWal = fuzz::ReadFile(dir + "/save.db-wal");
    }
    Expect(g_Pristine.saveWal.size() > kPage, "the second save left no log");
    SqliteKeyValueStore settings(dir + "/settings.db");
    g_Pristine.settingsValues = Contents(settings);
    SqliteKeyValueStore save(dir + "/save.db");
    g_Pristine.saveValues = Contents(save);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string dir = fuzz::ScratchDirectory() + "/game";
    fuzz::EmptyDirectory(dir);
    fuzz::FuzzInput in(data, size);

    std::string save = g_Pristine.save;
    std::string wal = g_Pristine.saveWal;
    bool withWal = true;
    switch (in.Byte() % 6)
    {
    case 0: // bytes that were never a store
        save = in.Rest();
        withWal = false;
        break;
    case 1: // a file cut short, with or without its log
        save.resize(in.U32() % (save.size() + 1));
        withWal = in.Byte() & 1;
        if (withWal)
            wal.resize(in.U32() % (wal.size() + 1));
        break;
    case 2: // bytes flipped anywhere in the file
        Flip(save, in, in.Byte() % 16 + 1);
        withWal = in.Byte() & 1;
        break;
    case 3: // bytes flipped in the log
        Flip(wal, in, in.Byte() % 16 + 1);
        break;
    case 4:
    { // one page of the file or of the log overwritten
        std::string& target = in.Byte() & 1 ? wal : save;
        const std::size_t pages = std::max<std::size_t>(1, target.size() / kPage);
        const std::size_t at = (in.U16() % pages) * kPage;
        const std::string bytes = in.Bytes(kPage);
        target.replace(at, std::min(bytes.size(), target.size() - at), bytes);
        break;
    }
    default: // the header and the first page: page size, counters, schema
        for (int i = 0; i < 8 && !in.Empty(); ++i)
        {
            const std::size_t at = in.Byte() % 120;
            save[at] = static_cast<char>(in.Byte());
        }
        withWal = in.Byte() & 1;
        break;
    }

    const bool platformFile = in.Byte() & 1;
    const std::string damaged = platformFile ? platform::PlatformStore::FileName : GameStores::SaveFileName;
    fuzz::WriteFile(dir + "/" + damaged, save);
    if (withWal)
        fuzz::WriteFile(dir + "/" + damaged + "-wal", wal);
    if (platformFile)
    {
        fuzz::WriteFile(dir + "/save.db", g_Pristine.save);
        fuzz::WriteFile(dir + "/save.db-wal", g_Pristine.saveWal);
    }
    fuzz::WriteFile(dir + "/settings.db", g_Pristine.settings);
    fuzz::WriteFile(dir + "/notes.txt", "the player's own file");

    GameStores::OpenFiles(dir);
    auto& backing =
        static_cast<SqliteKeyValueStore&>(platformFile ? platform::PlatformStore::Get() : GameStores::SaveBacking());
    const SqliteKeyValueStore::OpenResult result = backing.GetOpenResult();
    Expect(result == SqliteKeyValueStore::OpenResult::Opened || result == SqliteKeyValueStore::OpenResult::Created ||
               result == SqliteKeyValueStore::OpenResult::MovedAside,
           damaged + " was neither read nor set aside (open result " + std::to_string(static_cast<int>(result)) +
               "): the game could not save to it from now on");

    // The stores beside it are untouched by the damage.
    Expect(Contents(GameStores::SettingsBacking()) == g_Pristine.settingsValues, "the settings store changed");
    if (platformFile)
        Expect(Contents(GameStores::SaveBacking()) == g_Pristine.saveValues, "the save store changed");

    // Nothing is lost: the damaged file and its log are all there, byte for byte, under the name it was
    // given.
    const std::map<std::string, std::string> files = Listing(dir);
    Expect(files.count("notes.txt") && files.at("notes.txt") == "the player's own file", "another file was touched");
    if (result == SqliteKeyValueStore::OpenResult::MovedAside)
    {
        const std::string aside = fs::path(backing.MovedAsidePath()).filename().string();
        Expect(files.count(aside) && files.at(aside) == save, "the file set aside is not the damaged file");
        if (withWal)
            Expect(files.count(aside + "-wal") && files.at(aside + "-wal") == wal,
                   "the log set aside is not the damaged log");
        Expect(backing.Keys().empty(), "a store set aside still shows keys");
    }
    for (const auto& [name, bytes] : files)
        Expect(name == "notes.txt" || name.starts_with("save.db") || name.starts_with("settings.db") ||
                   name.starts_with("platform.db"),
               "a file appeared: " + name);

    // The game saves on: a write is committed and found again by the next start.
    platform::KeyValueStore& written = platformFile ? platform::PlatformStore::Get() : SaveStore::Get();
    written.SetInt("FuzzProbe", 7);
    const bool flushed = written.Flush();
    GameStores::Close();
    if (flushed)
    {
        GameStores::OpenFiles(dir);
        auto& again = static_cast<SqliteKeyValueStore&>(platformFile ? platform::PlatformStore::Get()
                                                                     : GameStores::SaveBacking());
        Expect(again.GetOpenResult() == SqliteKeyValueStore::OpenResult::Opened && again.GetInt("FuzzProbe") == 7,
               "a committed save was not found at the next start");
        GameStores::Close();
    }
    fuzz::ExpectOneLinePerEntry(kHarness);
    return 0;
}
