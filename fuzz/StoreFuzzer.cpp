// The store layer against its model: the input is a sequence of sets, reads, deletes, flushes and reopens,
// run on a SqliteKeyValueStore and on a MemoryKeyValueStore side by side. Every read must agree, and after
// every flush and every reopen (which drops what was not flushed) the two must hold the same keys with the
// same types and the same values, bit for bit.

#include "FuzzInput.h"
#include "FuzzSupport.h"
#include "platform/store/KeyValueMap.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/store/SqliteKeyValueStore.h"

#include <array>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace
{
using namespace vh;
using platform::MemoryKeyValueStore;
using platform::SqliteKeyValueStore;
using platform::ValueType;

constexpr const char* kHarness = "store";

// A few keys, so that sets, deletes and reads meet the same ones; the odd ones are the point.
const std::array<std::string, 12> kKeys = {
    "Coins",
    "EnvanterEsyalar_0",
    "Storage - 42Storage_3",
    "",
    "a",
    "A",
    std::string("nul\0inside", 10),
    "\xff\xfe not utf-8",
    "Dil \xc4\x9e\xc3\xbc",
    "'; DROP TABLE entries; --",
    std::string(300, 'k'),
    "%_*?",
};

// Picks from kKeys by remainder for a byte below 240, and since 240 is a multiple of the 12 keys,
// each is equally likely: 25 gives 25 % 12 = 1, "EnvanterEsyalar_0". Bytes from 240 up let the
// input spell a key of its own.
std::string Key(fuzz::FuzzInput& in)
{
    const std::uint8_t pick = in.Byte();
    if (pick < 240)
        return kKeys[pick % kKeys.size()];
    return in.ShortString();
}

// The first byte is the length asked for, 0 to 254, and 255 switches to a run of one repeated
// byte. That keeps a long value cheap in input: a quarter of 1025 gives 4100 bytes, and the
// largest, 65535, gives 262140.
std::string Value(fuzz::FuzzInput& in)
{
    const std::uint8_t size = in.Byte();
    // Now and then a long one, past SQLite's page size.
    if (size == 255)
    {
        // Read in a statement of its own, so that the order of the two reads is fixed and an input
        // means the same value with every compiler.
        const std::size_t quarter = in.U16();
        return std::string(quarter * 4, static_cast<char>(in.Byte()));
    }
    return in.Bytes(size);
}

// Makes a key fit for a failure message: bytes outside printable ASCII become \x and two hex
// digits, and so does the backslash, so that an escape can't be mistaken for text in the key. The
// cut at 60 counts bytes before escaping, and the dots show that it happened.
std::string Show(std::string_view text)
{
    std::string out;
    for (const char c : text.substr(0, 60))
    {
        // A plain char may be signed, and then 0xff would be negative and give a wrong index into
        // the hex digits below.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7f && c != '\\')
            out += c;
        else
        {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            // The high half comes first: 0xc4 gives 12 and 4, written as "c4".
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    return "\"" + out + (text.size() > 60 ? "...\"" : "\"");
}

void Expect(bool same, const std::string& what)
{
    if (!same)
        fuzz::Fail(kHarness, what);
}

// Compares the key lists first, so that walking the keys of one store covers both. The lists are
// compared as vectors, so the two stores must also return their keys in the same order. `when`
// ends each message and tells which step of the run found the difference.
void ExpectSameContents(const platform::KeyValueStore& file, const platform::KeyValueStore& model, const char* when)
{
    const std::vector<std::string> keys = file.Keys();
    Expect(keys == model.Keys(), std::string("the keys differ ") + when);
    for (const std::string& key : keys)
    {
        const ValueType type = file.TypeOf(key);
        Expect(type == model.TypeOf(key), "key " + Show(key) + " has another type " + when);
        // The type the file reports picks the getter; it was matched with the model's above, so
        // both sides are read as the type they were stored with.
        switch (type)
        {
        case ValueType::Int:
            Expect(file.GetInt(key) == model.GetInt(key), "key " + Show(key) + " holds another int " + when);
            break;
        case ValueType::Float:
            // Compared as bits, because == would call a NaN different from itself and would let
            // 0.0 pass for -0.0.
            Expect(std::bit_cast<std::uint32_t>(file.GetFloat(key)) ==
                       std::bit_cast<std::uint32_t>(model.GetFloat(key)),
                   "key " + Show(key) + " holds another float " + when);
            break;
        case ValueType::String:
            Expect(file.GetString(key) == model.GetString(key), "key " + Show(key) + " holds another string " + when);
            break;
        case ValueType::None:
            fuzz::Fail(kHarness, "a listed key " + Show(key) + " has no type " + when);
            break;
        case ValueType::Unreadable:
            // Only values the game set reach this file, and every one of them must read back.
            fuzz::Fail(kHarness, "key " + Show(key) + " the game set reads as unreadable " + when);
            break;
        }
    }
}

// Accepts only Opened, so a file must already be at the path: a new store reports Created, as the
// one made in LLVMFuzzerInitialize does. The previous store on the path must be destroyed before
// the call.
std::unique_ptr<SqliteKeyValueStore> Reopen(const std::string& path)
{
    auto store = std::make_unique<SqliteKeyValueStore>(path);
    Expect(store->GetOpenResult() == SqliteKeyValueStore::OpenResult::Opened, "the store did not reopen its own file");
    return store;
}

// The bytes of a new, empty store: each input starts from a copy, which is much faster than making one.
std::string g_EmptyStore;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    const std::string dir = fuzz::ScratchDirectory() + "/empty";
    fuzz::EmptyDirectory(dir);
    {
        // The inner block ends the store's life before its file is read: closing folds the log
        // into the file, so the bytes kept are the whole store.
        SqliteKeyValueStore store(dir + "/save.db");
        Expect(store.GetOpenResult() == SqliteKeyValueStore::OpenResult::Created, "a new store was not created");
    }
    g_EmptyStore = fuzz::ReadFile(dir + "/save.db");
    Expect(!g_EmptyStore.empty(), "the new store left no file");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string dir = fuzz::ScratchDirectory() + "/store";
    fuzz::EmptyDirectory(dir);
    const std::string path = dir + "/save.db";

    // Must come before Reopen, which fails the run if it has to create the file.
    fuzz::WriteFile(path, g_EmptyStore);
    fuzz::FuzzInput in(data, size);
    auto file = Reopen(path);
    MemoryKeyValueStore model("save");

    // The cap of 4000 operations bounds the time a long input can take; whatever is left of it is
    // ignored.
    for (int op = 0; !in.Empty() && op < 4000; ++op)
    {
        // The remainders set the weights: 6 of 16 are sets, 4 are reads, 2 delete a key, and the
        // rest clear, compare, flush or restart. All 16 have a case, so no default is needed.
        switch (in.Byte() % 16)
        {
        case 0:
        case 1:
        {
            const std::string key = Key(in);
            const int value = in.Int();
            file->SetInt(key, value);
            model.SetInt(key, value);
            break;
        }
        case 2:
        case 3:
        {
            const std::string key = Key(in);
            const float value = in.Float();
            file->SetFloat(key, value);
            model.SetFloat(key, value);
            break;
        }
        case 4:
        case 5:
        {
            const std::string key = Key(in);
            const std::string value = Value(in);
            file->SetString(key, value);
            model.SetString(key, value);
            break;
        }
        case 6:
        {
            const std::string key = Key(in);
            const int fallback = in.Int();
            // The fallback comes from the input too, so that the answer for a key that is absent
            // or holds another type is compared as well.
            Expect(file->GetInt(key, fallback) == model.GetInt(key, fallback), "GetInt " + Show(key) + " differs");
            break;
        }
        case 7:
        {
            const std::string key = Key(in);
            const float fallback = in.Float();
            Expect(std::bit_cast<std::uint32_t>(file->GetFloat(key, fallback)) ==
                       std::bit_cast<std::uint32_t>(model.GetFloat(key, fallback)),
                   "GetFloat " + Show(key) + " differs");
            break;
        }
        case 8:
        {
            const std::string key = Key(in);
            const std::string fallback = in.ShortString();
            Expect(file->GetString(key, fallback) == model.GetString(key, fallback),
                   "GetString " + Show(key) + " differs");
            break;
        }
        case 9:
        {
            const std::string key = Key(in);
            Expect(file->HasKey(key) == model.HasKey(key) && file->TypeOf(key) == model.TypeOf(key),
                   "HasKey/TypeOf " + Show(key) + " differs");
            break;
        }
        case 10:
        case 11:
        {
            const std::string key = Key(in);
            file->DeleteKey(key);
            model.DeleteKey(key);
            break;
        }
        case 12:
            // A delete-all is drastic; keep it rarer than the rest.
            if (in.Byte() < 64)
            {
                // Taken for a quarter of the values of that byte, so for about one operation in 64
                // when the bytes are evenly spread.
                file->DeleteAll();
                model.DeleteAll();
            }
            break;
        case 13:
            Expect(file->HasPendingChanges() == model.HasPendingChanges(), "HasPendingChanges differs");
            // Comparing here, with changes possibly still pending, checks that the file store
            // shows unflushed writes just as the model does.
            ExpectSameContents(*file, model, "before a flush");
            break;
        case 14:
            Expect(file->Flush(), "a flush of a healthy store failed");
            model.Flush();
            Expect(!file->HasPendingChanges(), "changes are pending after a flush");
            ExpectSameContents(*file, model, "after a flush");
            break;
        case 15:
        {
            // A restart: what was not flushed is gone from both.
            file.reset();
            // The reset has to come first: the right side of this assignment runs before the old
            // store is destroyed, so without it two stores would have the file open at once.
            file = Reopen(path);
            model = model.Reopened();
            ExpectSameContents(*file, model, "after a reopen");
            break;
        }
        }
    }
    // The operations may end with changes pending or without a single flush; flushing here makes
    // every input that gets this far test a full trip through the file.
    Expect(file->Flush(), "the last flush failed");
    model.Flush();
    file.reset();
    file = Reopen(path);
    ExpectSameContents(*file, model.Reopened(), "after the last reopen");
    fuzz::ExpectOneLinePerEntry(kHarness);
    return 0;
}
