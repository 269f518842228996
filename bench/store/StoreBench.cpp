// Flush and open of a save store the size of a late game. The files live under $TMPDIR (or /tmp): run on the
// file system you want to measure, because the flush waits for the disk.

#include "platform/store/SqliteKeyValueStore.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using vh::platform::SqliteKeyValueStore;

// Makes 125 storages of 40 slots: 1,250 strings, 1,250 ints and 2,500 floats.
constexpr int kKeys = 5000;

// Owns a unique temporary directory and deletes it with its contents. Declare it before any store
// inside it, so that the store is destroyed first.
class BenchDirectory
{
public:
    BenchDirectory()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vh-store-bench-XXXXXX";
        // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy. On
        // failure m_Path stays empty and Ok() returns false.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()))
            m_Path = buffer.data();
    }
    ~BenchDirectory()
    {
        // The error_code overload reports a failed removal without throwing from the destructor.
        std::error_code ec;
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path, ec);
    }
    // Check Ok() first: with an empty m_Path, "save.db" would become "/save.db".
    std::string File(const char* name) const { return m_Path + "/" + name; }
    bool Ok() const { return !m_Path.empty(); }

private:
    std::string m_Path;
};

// Keys and values shaped like slot records: a name, an amount, a durability and so on per slot.
void WriteKeys(vh::platform::KeyValueStore& store, int round)
{
    for (int i = 0; i < kKeys; ++i)
    {
        // For i = 83 the key is "Storage - 2StorageEsyalar_3". A key keeps its type in every
        // round, as both depend on i alone.
        const std::string key = "Storage - " + std::to_string(i / 40) + "StorageEsyalar_" + std::to_string(i % 40);
        switch (i % 4)
        {
        case 0:
            store.SetString(key, round % 2 ? "Stone Hatchet" : "Wooden Arrow");
            break;
        case 1:
            // Consecutive rounds change every value: key 1 holds 8 in round 1 and 15 in round 2.
            // Repeating a round writes equal values.
            store.SetInt(key, round * 7 + i);
            break;
        default:
            store.SetFloat(key, static_cast<float>(round) + static_cast<float>(i) * 0.25f);
        }
    }
}

void BM_FlushOf5000ChangedKeys(benchmark::State& state)
{
    BenchDirectory dir;
    if (!dir.Ok())
    {
        state.SkipWithError("no temp directory");
        return;
    }
    SqliteKeyValueStore store(dir.File("save.db"));
    WriteKeys(store, 0);
    // Puts round 0 on disk, so the timed flushes change existing keys instead of adding new ones.
    store.Flush();
    int round = 1;
    for (auto _ : state)
    {
        WriteKeys(store, round++);
        // Only the flush is timed; the 5,000 sets before it are left out.
        const auto start = std::chrono::steady_clock::now();
        const bool flushed = store.Flush();
        const auto end = std::chrono::steady_clock::now();
        if (!flushed)
            state.SkipWithError("flush failed");
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_FlushOf5000ChangedKeys)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same 5,000 sets with nothing changed: what a save costs when the world stood still.
void BM_FlushOf5000UnchangedKeys(benchmark::State& state)
{
    BenchDirectory dir;
    if (!dir.Ok())
    {
        state.SkipWithError("no temp directory");
        return;
    }
    SqliteKeyValueStore store(dir.File("save.db"));
    WriteKeys(store, 0);
    store.Flush();
    for (auto _ : state)
    {
        // Unlike the changed-keys benchmark, this one times the sets together with the flush.
        WriteKeys(store, 0);
        benchmark::DoNotOptimize(store.Flush());
    }
}
BENCHMARK(BM_FlushOf5000UnchangedKeys)->Unit(benchmark::kMillisecond);

void BM_OpenOf5000KeyStore(benchmark::State& state)
{
    BenchDirectory dir;
    if (!dir.Ok())
    {
        state.SkipWithError("no temp directory");
        return;
    }
    const std::string path = dir.File("save.db");
    {
        // The inner scope destroys this store before the loop opens the same file again.
        SqliteKeyValueStore store(path);
        WriteKeys(store, 0);
        store.Flush();
    }
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        auto store = std::make_unique<SqliteKeyValueStore>(path);
        const auto end = std::chrono::steady_clock::now();
        // Runs after the clock has stopped, so checking that all 5,000 keys came back costs
        // nothing in the figure.
        if (store->Keys().size() != static_cast<std::size_t>(kKeys))
            state.SkipWithError("store not read");
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_OpenOf5000KeyStore)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
