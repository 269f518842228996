// What every store does alike, run on the memory store, on the SQLite store as written, and on the SQLite store
// after a flush and a reopen (so each value also makes the round trip through the file).

#include "StoreTestFiles.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "support/LogCapture.h"

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <optional>

namespace vh::platform
{
namespace
{

using test::TempDirectory;

// SqliteReopened differs from Sqlite only in ReadBack; both open the same kind of store.
enum class Backend
{
    Memory,
    Sqlite,
    SqliteReopened,
};

// Gives the test names their endings. googletest needs them to be unique and made of letters and
// digits.
std::string BackendName(const testing::TestParamInfo<Backend>& info)
{
    switch (info.param)
    {
    case Backend::Memory:
        return "Memory";
    case Backend::Sqlite:
        return "Sqlite";
    case Backend::SqliteReopened:
        return "SqliteReopened";
    }
    // Not reached for the three values above; it keeps the function from ending without a return
    // value.
    return "Unknown";
}

// Runs each test once per backend with a fresh store. A test writes through m_Store and then reads
// through ReadBack, which is what puts the file in between for the reopened backend. A reference
// from ReadBack is good only until the next call, since that call may replace the store.
class KeyValueStoreTest : public testing::TestWithParam<Backend>
{
protected:
    void SetUp() override { m_Store = Open(); }

    // Called again by ReadBack: the path is the same each time, so a second SQLite store finds the
    // first one's file.
    std::unique_ptr<KeyValueStore> Open() const
    {
        if (GetParam() == Backend::Memory)
            return std::make_unique<MemoryKeyValueStore>();
        return std::make_unique<SqliteKeyValueStore>(Path());
    }

    std::string Path() const { return m_Dir.File("store.db"); }
    // The name the store uses for itself in its log lines, which the tests below compare word for
    // word.
    std::string Label() const { return GetParam() == Backend::Memory ? "memory" : Path(); }

    // The store to read back from: for the reopened backend, everything written has gone through the file.
    KeyValueStore& ReadBack()
    {
        if (GetParam() == Backend::SqliteReopened)
        {
            EXPECT_TRUE(m_Store->Flush());
            // The old store has to go first. The assignment alone would open the second one on the
            // file while the first still exists.
            m_Store.reset();
            m_Store = Open();
        }
        return *m_Store;
    }

    // Declared before the store so that it is destroyed after it; the store must be done with its
    // file by then.
    TempDirectory m_Dir;
    std::unique_ptr<KeyValueStore> m_Store;
};

INSTANTIATE_TEST_SUITE_P(Stores, KeyValueStoreTest,
                         testing::Values(Backend::Memory, Backend::Sqlite, Backend::SqliteReopened), BackendName);

std::string Describe(const StoreValue& value)
{
    if (const int* i = std::get_if<int>(&value))
        return "int " + std::to_string(*i);
    // Bits instead of digits, so that a failure message tells -0.0f (2147483648) from 0.0f (0).
    if (const float* f = std::get_if<float>(&value))
        return "float bits " + std::to_string(std::bit_cast<std::uint32_t>(*f));
    return "string \"" + std::get<std::string>(value) + "\"";
}

// The type of the fallback picks the getter, so a case can read a key as another type than it was
// stored with.
StoreValue Read(const KeyValueStore& store, const std::string& key, const StoreValue& fallback)
{
    if (const int* i = std::get_if<int>(&fallback))
        return store.GetInt(key, *i);
    if (const float* f = std::get_if<float>(&fallback))
        return store.GetFloat(key, *f);
    return store.GetString(key, std::get<std::string>(fallback));
}

void Write(KeyValueStore& store, const std::string& key, const StoreValue& value)
{
    if (const int* i = std::get_if<int>(&value))
        store.SetInt(key, *i);
    else if (const float* f = std::get_if<float>(&value))
        store.SetFloat(key, *f);
    else
        store.SetString(key, std::get<std::string>(value));
}

TEST_P(KeyValueStoreTest, TypedReadGivesTheValueOrTheDefault)
{
    struct Case
    {
        const char* what;
        std::optional<StoreValue> stored; // none: the key is never written
        StoreValue fallback;              // the default passed to the read; its type picks the read
        StoreValue expected;
    };
    // Each stored value differs from its fallback, so a default cannot pass for a stored value.
    // Reads do not convert: K12 holds the int 3, is read through GetFloat with the fallback 2.5f
    // and gives 2.5f.
    const std::vector<Case> cases = {
        {"missing int", std::nullopt, 7, 7},
        {"missing float", std::nullopt, 2.5f, 2.5f},
        {"missing string", std::nullopt, std::string("none"), std::string("none")},
        {"int", 42, 7, 42},
        {"lowest int", INT_MIN, 7, INT_MIN},
        {"highest int", INT_MAX, 7, INT_MAX},
        {"float", 0.1f, 2.5f, 0.1f},
        {"negative zero", -0.0f, 2.5f, -0.0f},
        {"subnormal float", 1e-40f, 2.5f, 1e-40f},
        {"largest float", FLT_MAX, 2.5f, FLT_MAX},
        {"empty string is held", std::string(), std::string("none"), std::string()},
        {"Turkish string", std::string("Oyun Kaydedildi: ğüşıöç İĞÜŞÖÇ"), std::string("none"),
         std::string("Oyun Kaydedildi: ğüşıöç İĞÜŞÖÇ")},
        {"int read as float", 3, 2.5f, 2.5f},
        {"int read as string", 3, std::string("none"), std::string("none")},
        {"float read as int", 1.0f, 7, 7},
        {"float read as string", 1.0f, std::string("none"), std::string("none")},
        {"numeric string read as int", std::string("12"), 7, 7},
        {"numeric string read as float", std::string("1.5"), 2.5f, 2.5f},
    };
    // The cases share one store under K0, K1 and so on; a missing case writes nothing, so its key
    // stays absent.
    for (std::size_t i = 0; i < cases.size(); ++i)
        if (cases[i].stored)
            Write(*m_Store, "K" + std::to_string(i), *cases[i].stored);

    const KeyValueStore& store = ReadBack();
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        const std::string key = "K" + std::to_string(i);
        const StoreValue got = Read(store, key, cases[i].fallback);
        EXPECT_TRUE(SameValue(got, cases[i].expected))
            << cases[i].what << ": got " << Describe(got) << ", expected " << Describe(cases[i].expected);
        // A read of the wrong type leaves the value as it was stored.
        EXPECT_EQ(store.HasKey(key), cases[i].stored.has_value()) << cases[i].what;
        if (cases[i].stored)
        {
            EXPECT_EQ(store.TypeOf(key), TypeOfValue(*cases[i].stored)) << cases[i].what;
        }
    }
}

TEST_P(KeyValueStoreTest, MissingKeysReadAsZeroAndEmptyWithoutADefault)
{
    // Nothing was written, so the reopened backend also covers a flush and a reopen of an empty
    // store.
    const KeyValueStore& store = ReadBack();
    EXPECT_EQ(store.GetInt("Coins"), 0);
    EXPECT_EQ(store.GetFloat("HealthData"), 0.0f);
    EXPECT_EQ(store.GetString("Language"), "");
    EXPECT_FALSE(store.HasKey("Coins"));
    EXPECT_EQ(store.TypeOf("Coins"), ValueType::None);
}

TEST_P(KeyValueStoreTest, AWrongTypedReadIsLoggedOncePerKeyAndType)
{
    m_Store->SetString("Language", "TURKISH");
    const KeyValueStore& store = ReadBack();
    // Starts after ReadBack, so that lines from flushing and reopening are not counted.
    test::LogCapture log;
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(store.GetInt("Language", -1), -1);
        EXPECT_EQ(store.GetFloat("Language"), 0.0f);
    }
    EXPECT_EQ(store.GetString("Language"), "TURKISH");
    EXPECT_EQ(log.Count("Key \"Language\" in store \"" + Label() + "\" is string; read as int it gives the default."),
              1);
    EXPECT_EQ(log.Count("Key \"Language\" in store \"" + Label() + "\" is string; read as float it gives the default."),
              1);
    // Six wrong reads make two lines, one for int and one for float; the right read adds none.
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_P(KeyValueStoreTest, ASetReplacesValueAndType)
{
    // The key changes from int 3 to float 3.0, and from then on a read as int gives the default,
    // although the number is the same.
    m_Store->SetInt("DefenseData", 3);
    m_Store->SetFloat("DefenseData", 3.0f);
    m_Store->SetString("Day", "x");
    m_Store->SetInt("Day", 12);
    const KeyValueStore& store = ReadBack();
    EXPECT_EQ(store.TypeOf("DefenseData"), ValueType::Float);
    EXPECT_EQ(store.GetFloat("DefenseData"), 3.0f);
    EXPECT_EQ(store.GetInt("DefenseData", -1), -1);
    EXPECT_EQ(store.TypeOf("Day"), ValueType::Int);
    EXPECT_EQ(store.GetInt("Day"), 12);
}

TEST_P(KeyValueStoreTest, DeletedKeysAreGone)
{
    for (const char* key : {"Coins", "Saved", "Hour", "Language"})
        m_Store->SetInt(key, 1);
    m_Store->DeleteKey("Saved");
    // Deleting a key that was never written must leave the others alone.
    m_Store->DeleteKey("NeverWritten");
    {
        // Kept in a block of its own, because the second ReadBack below may destroy the store this
        // refers to.
        const KeyValueStore& store = ReadBack();
        EXPECT_EQ(store.Keys(), (std::vector<std::string>{"Coins", "Hour", "Language"}));
        EXPECT_FALSE(store.HasKey("Saved"));
        EXPECT_EQ(store.GetInt("Saved", 5), 5);
    }
    m_Store->DeleteAll();
    // Written after DeleteAll with no flush in between, so the order of the two has to hold in the
    // file as well.
    m_Store->SetInt("Basladi", 1);
    const KeyValueStore& store = ReadBack();
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"Basladi"}));
    EXPECT_FALSE(store.HasKey("Coins"));
}

TEST_P(KeyValueStoreTest, KeysComeInByteOrderWithTheirTypes)
{
    m_Store->SetInt("b", 1);
    m_Store->SetFloat("a", 1.0f);
    m_Store->SetString("B", "x");
    m_Store->SetString("İ", "y");
    m_Store->SetInt("_", 2);
    const KeyValueStore& store = ReadBack();
    // Ordered by bytes, not by alphabet: B is 0x42, _ is 0x5F, a is 0x61, b is 0x62, and İ starts
    // with 0xC4.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"B", "_", "a", "b", "İ"}));
    EXPECT_EQ(store.TypeOf("a"), ValueType::Float);
    EXPECT_EQ(store.TypeOf("b"), ValueType::Int);
    EXPECT_EQ(store.TypeOf("İ"), ValueType::String);
    // There is no case folding: i is a different key from İ.
    EXPECT_EQ(store.TypeOf("i"), ValueType::None);
}

TEST_P(KeyValueStoreTest, AFloatThatIsNotFiniteIsRefusedAndTheKeyKeepsItsValue)
{
    struct Case
    {
        const char* key;
        float value;
        const char* text;
    };
    const Case cases[] = {
        {"PlayerX", std::numeric_limits<float>::quiet_NaN(), "nan"},
        {"PlayerY", std::numeric_limits<float>::infinity(), "inf"},
        {"PlayerZ", -std::numeric_limits<float>::infinity(), "-inf"},
    };
    test::LogCapture log;
    for (const Case& c : cases)
    {
        m_Store->SetFloat(c.key, 12.5f);
        m_Store->SetFloat(c.key, c.value);
        // A refused write must not bring a new key into being either.
        m_Store->SetFloat(std::string(c.key) + "New", c.value);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Key \"" + std::string(c.key) + "\" in store \"" + Label() +
                                                                "\": a float that is not finite (" + c.text +
                                                                ") cannot be stored; the key keeps what it held."))
            << c.text;
    }
    // And the store keeps flushing.
    const KeyValueStore& store = ReadBack();
    for (const Case& c : cases)
    {
        EXPECT_EQ(store.GetFloat(c.key), 12.5f) << c.text;
        EXPECT_FALSE(store.HasKey(std::string(c.key) + "New")) << c.text;
    }
}

TEST_P(KeyValueStoreTest, AwkwardKeysAndValuesRoundTrip)
{
    // Each text serves as key and as value. Quotes, SQL fragments and parameter marks have to come
    // back as plain text. The NUL text is given its length of 10, as a plain literal would end at
    // the NUL, and the empty string is a valid key.
    const std::vector<std::string> texts = {
        "Storage - 17Storage_2",
        "it's \"quoted\" `twice`",
        "Işık Çadırı - ğüşöç İĞÜŞÖÇ ı",
        "'); DROP TABLE entries; --",
        "x' OR '1'='1",
        "?1 ?2 :name @p $v %s",
        "tab\there\nnewline\r\\back",
        std::string("nul\0inside", 10),
        "",
        std::string(100000, 'z'),
    };
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        m_Store->SetString(texts[i], texts[i]);
        m_Store->SetString("value" + std::to_string(i), texts[i]);
    }
    const KeyValueStore& store = ReadBack();
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        EXPECT_TRUE(store.HasKey(texts[i])) << i;
        EXPECT_EQ(store.GetString(texts[i]), texts[i]) << i;
        EXPECT_EQ(store.GetString("value" + std::to_string(i)), texts[i]) << i;
    }
    // 10 texts as keys and 10 numbered keys make 20; a smaller count would mean that two keys had
    // fallen together.
    EXPECT_EQ(store.Keys().size(), 2 * texts.size());
}

} // namespace
} // namespace vh::platform
