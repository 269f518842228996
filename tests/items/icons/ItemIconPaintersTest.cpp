#include "items/icons/ItemIconPainters.h"

#include "engine/render/IconPainter.h"
#include "items/ItemIcon.h"

#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

// Content may give items any of these shapes; the painter must know each, or the icon is a bare square.
TEST(ItemIconPaintersTest, TheEngineKnowsEveryItemShapeOnceTheyAreRegistered)
{
    RegisterItemIconPainters();
    for (std::string_view shape : IconShapes)
        EXPECT_TRUE(engine::IconPainter::Knows(shape)) << shape;
    EXPECT_FALSE(engine::IconPainter::Knows("dragon"));
}

} // namespace
} // namespace vh::test
