#include "MinimapWorld.h"

#include "engine/core/GameObject.h"
#include "engine/render/Terrain.h"
#include "platform/minimap/MinimapMarker.h"
#include "world/IslandGenerator.h"
#include "world/IslandMapPalette.h"
#include "world/WaterScene.h"

#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

using namespace engine;
using platform::MinimapMarker;
using platform::MinimapSurface;

// The palette follows the generator's own numbers: below its sea level is sea, up to its beach height beach,
// at its rock slope or 60 m above its hills rock, and above the snow line snow; forest lies between the
// content's band and rock.
TEST(IslandMapPaletteTest, TheIslandsRulesSayWhereEachSurfaceLies)
{
    MinimapTestWorld world;
    ASSERT_TRUE(world.BuildScene(kIslandScene));
    GameObject* terra = world.GetScene().Find("terra");
    const auto& generator = *terra->GetComponent<IslandGenerator>();
    const platform::MinimapPalette palette = terra->GetComponent<IslandMapPalette>()->Palette(generator);
    EXPECT_EQ(palette.seaLevel, 20.f);
    struct Case
    {
        float height, slope;
        MinimapSurface surface;
    };
    for (const Case c : {Case{-5.f, 0.f, MinimapSurface::Sea}, Case{1.f, 0.f, MinimapSurface::Beach},
                         Case{10.f, 5.f, MinimapSurface::Grass}, Case{30.f, 10.f, MinimapSurface::Forest},
                         Case{30.f, 40.f, MinimapSurface::Rock}, Case{10.f, 35.f, MinimapSurface::Rock},
                         Case{95.f, 5.f, MinimapSurface::Rock}, Case{105.f, 5.f, MinimapSurface::Snow}})
    {
        const platform::MinimapSurfaceRule* rule = palette.Match(c.height, c.slope);
        ASSERT_TRUE(rule) << c.height << " m, " << c.slope << " degrees";
        EXPECT_EQ(rule->surface, c.surface) << c.height << " m, " << c.slope << " degrees";
    }
}

// Once the island is made, the map has its picture: the island in the middle, the deep sea at the corners.
TEST(IslandMapPaletteTest, TheMapGetsThePictureOfTheIsland)
{
    MinimapTestWorld world;
    ASSERT_TRUE(world.BuildScene(kIslandScene));
    world.Step();
    const auto& picture = world.system->Picture();
    ASSERT_TRUE(picture);
    // 200 units for 400 m: half a pixel a metre.
    EXPECT_EQ(picture->Width(), 256);
    EXPECT_EQ(world.system->PictureArea(), Vector4(-256.f, -256.f, 512.f, 512.f));
    const auto pixel = [&](int x, int y) {
        const std::uint8_t* p = &picture->Pixels()[(static_cast<std::size_t>(y) * picture->Width() + x) * 4];
        return Color(p[0] / 255.f, p[1] / 255.f, p[2] / 255.f);
    };
    const Color corner = pixel(1, 1), middle = pixel(128, 128);
    EXPECT_NEAR(corner.r, 0x10 / 255.f, 0.01f);
    EXPECT_NEAR(corner.b, 0x40 / 255.f, 0.01f);
    EXPECT_GT(middle.g, middle.b) << "land, not water";
}

TEST(IslandMapPaletteTest, WithoutAGeneratorItSaysWhatIsMissing)
{
    MinimapTestWorld world;
    ASSERT_TRUE(world.Build(R"({"name": "Flat",
        "components": [{"type": "Terrain"}, {"type": "IslandMapPalette"}]})"));
    world.Step();
    EXPECT_LOGGED(world.Log(), "IslandMapPalette on '/Flat' needs an IslandGenerator and a Terrain on the same object");
    EXPECT_FALSE(world.system->Picture());
}

// Two lakes with the lake marker, one water scene switching them; a water scene with a lake unset switches
// the other.
TEST(WaterSceneTest, SwitchesBothLakeMarkers)
{
    MinimapTestWorld world;
    ASSERT_TRUE(world.BuildScene(kIslandScene));
    ASSERT_TRUE(world.Build(R"({"name": "Lakes", "children": [
        {"name": "Lake A", "position": [60, 20, 40],
         "children": [{"name": "Marker", "template": "Lake Marker"}]},
        {"name": "Lake B", "position": [-80, 20, -30],
         "children": [{"name": "Marker", "template": "Lake Marker"}]},
        {"name": "Water",
         "components": [{"type": "WaterScene", "Lake1": "Lake A/Marker", "Lake2": "Lake B/Marker"}]},
        {"name": "Half", "components": [{"type": "WaterScene", "Lake1": "Lake A/Marker"}]}]})"));
    world.Step();
    auto* water = world.GetScene().Find("/Lakes/Water")->GetComponent<WaterScene>();
    ASSERT_TRUE(water->Lake1 && water->Lake2);
    EXPECT_EQ(water->Lake1->Kind(), "lake");
    const auto visible = [&] { return world.Widget()->VisibleMarkers().size(); };
    EXPECT_EQ(visible(), 2u);
    water->DisableIt();
    EXPECT_EQ(visible(), 0u);
    water->ActiveIt();
    EXPECT_EQ(visible(), 2u);
    auto* half = world.GetScene().Find("/Lakes/Half")->GetComponent<WaterScene>();
    half->DisableIt();
    EXPECT_EQ(visible(), 1u);
    EXPECT_FALSE(water->Lake1->Shown());
    half->ActiveIt();
    EXPECT_TRUE(water->Lake1->Shown());
}

// Every marker template loads and names what it stands for.
TEST(MarkerTemplatesTest, EachKindHasItsTemplate)
{
    MinimapTestWorld world;
    for (const auto& [name, kind] :
         std::initializer_list<std::pair<const char*, const char*>>{{"Campfire Marker", "campfire"},
                                                                    {"Camp Marker", "camp"},
                                                                    {"Supply Crate Marker", "supply crate"},
                                                                    {"Lake Marker", "lake"},
                                                                    {"Storage Box Marker", "storage box"},
                                                                    {"Death Bag Marker", "death bag"}})
    {
        GameObject* go = ContentLoader::Instantiate(world.GetScene(), name);
        ASSERT_TRUE(go) << name;
        auto* marker = go->GetComponent<MinimapMarker>();
        ASSERT_TRUE(marker) << name;
        EXPECT_EQ(marker->Kind(), kind);
        EXPECT_TRUE(marker->Shown()) << name;
    }
    EXPECT_FALSE(world.GetEngine().ContentFailed());
}

} // namespace
} // namespace vh::test
