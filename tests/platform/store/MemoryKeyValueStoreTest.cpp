/*
 * Checks what the in-memory store promises about flushing: writes and deletes stay pending until
 * Flush, Reopened starts from the flushed state alone, and pending means a difference from that
 * state, not a count of calls.
 */
#include "platform/store/MemoryKeyValueStore.h"

#include <gtest/gtest.h>

namespace vh::platform
{
namespace
{

TEST(MemoryKeyValueStore, CountsEveryFlush)
{
    MemoryKeyValueStore store;
    EXPECT_EQ(store.FlushCount(), 0);
    // A flush with nothing pending still succeeds and still counts, so the total at the end is 2
    // although only one flush had a change to save.
    EXPECT_TRUE(store.Flush());
    store.SetInt("Coins", 5);
    EXPECT_TRUE(store.HasPendingChanges());
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_EQ(store.FlushCount(), 2);
}

TEST(MemoryKeyValueStore, AReopenedStoreHoldsOnlyWhatWasFlushed)
{
    MemoryKeyValueStore store("save");
    store.SetInt("Coins", 5);
    store.SetInt("Saved", 1);
    store.Flush();
    store.SetInt("Coins", 6);
    store.DeleteKey("Saved");
    store.SetString("Language", "TURKISH");

    MemoryKeyValueStore reopened = store.Reopened();
    EXPECT_EQ(reopened.Keys(), (std::vector<std::string>{"Coins", "Saved"}));
    EXPECT_EQ(reopened.GetInt("Coins"), 5);
    EXPECT_FALSE(reopened.HasPendingChanges());
    EXPECT_EQ(reopened.FlushCount(), 0);

    store.DeleteAll();
    store.Flush();
    EXPECT_TRUE(store.Reopened().Keys().empty());
}

TEST(MemoryKeyValueStore, AChangeUndoneBeforeTheFlushLeavesNothingPending)
{
    MemoryKeyValueStore store;
    store.SetInt("Coins", 5);
    store.Flush();
    store.SetInt("Coins", 9);
    store.SetInt("Coins", 5);
    // Temp was never flushed, so deleting it returns to the flushed state.
    store.SetInt("Temp", 1);
    store.DeleteKey("Temp");
    EXPECT_FALSE(store.HasPendingChanges());
}

} // namespace
} // namespace vh::platform
