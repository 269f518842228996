/*
 * Runs FirstRunSettings in a fresh world over in-memory stores, with and without a sensitivity
 * stored beforehand, and checks the values left in the settings store.
 */
#include "ui/FirstRunSettings.h"

#include "persistence/GameStores.h"
#include "persistence/SettingsStore.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

TEST(FirstRunSettings, ANewInstallGetsTheLookSensitivitiesAndAStoredOneIsKept)
{
    struct Case
    {
        bool stored;
        float sensitivity, aim;
    };
    for (const Case c : {Case{false, 1.f, 0.5f}, Case{true, 3.f, 0.5f}})
    {
        TestWorld world;
        GameStores::MemoryStores stores = GameStores::UseMemory();
        // The stored 3 differs from the 1 expected on a new install, so overwriting it would show.
        // The aim value is not stored in either case, so both expect 0.5.
        if (c.stored)
            stores.settings.SetFloat("Sensitivity", 3.f);
        world.Create("Menu")->AddComponent<FirstRunSettings>();
        const auto committed = static_cast<platform::MemoryKeyValueStore&>(stores.settings).Reopened();
        EXPECT_EQ(committed.GetFloat("Sensitivity"), c.sensitivity) << c.stored;
        EXPECT_EQ(committed.GetFloat("AIMSensitivity"), c.aim) << c.stored;
        GameStores::Close();
    }
}

} // namespace
} // namespace vh::test
