/*
 * Checks that two components wipe both the settings and the save store: DeleteAll on creation,
 * Reset whenever its toggle is on.
 */
#include "PersistenceTestWorld.h"
#include "persistence/DeleteAll.h"
#include "persistence/PersistenceComponents.h"
#include "persistence/Reset.h"

#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

class Maintenance : public testing::Test
{
protected:
    Maintenance()
    {
        // Registration comes first because Build finds components by type name. The flushes commit
        // the values, so that a wipe has something to remove on disk.
        RegisterPersistenceComponents();
        world.settings->SetString("Language", "TURKISH");
        world.save->SetInt("Saved", 1);
        world.settings->Flush();
        world.save->Flush();
    }
    // Reopened shows only committed data, so a wipe that was never flushed fails here.
    bool Wiped() const
    {
        return world.settings->Reopened().Keys().empty() && world.save->Reopened().Keys().empty() &&
               world.settings->Keys().empty() && world.save->Keys().empty();
    }

    PersistenceWorld world;
};

TEST_F(Maintenance, DeleteAllWipesBothStoresWhenItIsCreated)
{
    ASSERT_TRUE(world.Build(R"({"name": "Wipe", "components": [{"type": "DeleteAll"}]})"));
    EXPECT_TRUE(Wiped());
}

TEST_F(Maintenance, ResetWipesWheneverItsToggleIsOnAndTurnsItOff)
{
    engine::GameObject* object = world.Build(R"({"name": "Wipe", "components": [{"type": "Reset", "Reset2": true}]})");
    ASSERT_TRUE(object);
    Reset* reset = object->GetComponent<Reset>();
    EXPECT_TRUE(Wiped());
    EXPECT_FALSE(reset->Reset2);

    world.save->SetInt("Saved", 1);
    world.save->Flush();
    // With the toggle off, steps must leave new data alone.
    world.Step(3);
    EXPECT_TRUE(world.save->HasKey("Saved"));

    reset->Reset2 = true;
    world.Step();
    EXPECT_TRUE(Wiped());
    EXPECT_FALSE(reset->Reset2);
}

} // namespace
} // namespace vh::test
