#include "platform/minimap/MinimapPicture.h"

#include "engine/render/TerrainMaps.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

using namespace engine;
using platform::MinimapPalette;
using platform::MinimapPicture;
using platform::MinimapSurface;
using platform::MinimapSurfaceRule;

constexpr float kSea = 30.f;
const Color kSeaShore{0.1f, 0.4f, 0.7f}, kDeep{0.05f, 0.1f, 0.25f}, kBeach{0.9f, 0.8f, 0.55f},
    kGrass{0.3f, 0.65f, 0.25f}, kRock{0.5f, 0.5f, 0.5f}, kSnow{0.95f, 0.95f, 0.97f}, kCoast{1.f, 0.f, 1.f};

// A round island on 320 m of terrain, its middle at (160, 192), north of the terrain's middle: a flat peak
// 120 m above the sea, a slope down to a flat beach ring 1 m above it, then a drop to a flat sea floor 40 m
// deep. One height sample every 5 m.
TerrainMaps Island()
{
    TerrainMaps maps;
    maps.SetSize({320.f, 200.f, 320.f});
    maps.SetHeightmapResolution(65);
    std::vector<float> heights;
    for (int z = 0; z < 65; ++z)
        for (int x = 0; x < 65; ++x)
        {
            const float d = std::hypot(x * 5.f - 160.f, z * 5.f - 192.f);
            float above = -40.f;
            if (d < 30.f)
                above = 120.f;
            else if (d < 60.f)
                above = 120.f + (1.f - 120.f) * (d - 30.f) / 30.f;
            else if (d < 100.f)
                above = 1.f;
            else if (d < 115.f)
                above = 1.f + (-40.f - 1.f) * (d - 100.f) / 15.f;
            heights.push_back((kSea + above) / 200.f);
        }
    maps.SetAllHeights(heights);
    return maps;
}

MinimapPalette Palette()
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    MinimapPalette p;
    p.seaLevel = kSea;
    p.rules = {{MinimapSurface::Sea, -inf, 0.f, 0.f, 90.f, kSeaShore},
               {MinimapSurface::Beach, 0.f, 3.f, 0.f, 90.f, kBeach},
               {MinimapSurface::Snow, 100.f, inf, 0.f, 90.f, kSnow},
               {MinimapSurface::Rock, -inf, inf, 35.f, 90.f, kRock},
               {MinimapSurface::Grass, -inf, inf, 0.f, 90.f, kGrass}};
    p.deepSea = kDeep;
    p.deepSeaDepth = 20.f;
    p.coastline = kCoast;
    return p;
}

Color PixelAt(const UiTexture& t, int x, int y)
{
    const std::uint8_t* p = &t.Pixels()[(static_cast<std::size_t>(y) * t.Width() + x) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void ExpectColor(const Color& got, const Color& want, const char* what)
{
    EXPECT_NEAR(got.r, want.r, 2.f / 255.f) << what;
    EXPECT_NEAR(got.g, want.g, 2.f / 255.f) << what;
    EXPECT_NEAR(got.b, want.b, 2.f / 255.f) << what;
    EXPECT_EQ(got.a, 1.f) << what;
}

// At 5 m a pixel, the open sea, the beach ring and the peak show their palette colours unshaded (all three
// are flat), and the peak lies in the upper half because north is up.
TEST(MinimapPictureTest, TheSeaTheBeachAndThePeakHaveTheirColours)
{
    const TerrainMaps maps = Island();
    const auto picture = MinimapPicture::Draw(maps, {0.f, 0.f, 0.f}, Palette(), 64, 64);
    ASSERT_EQ(picture->Width(), 64);
    ASSERT_EQ(picture->Height(), 64);
    // Row 25 is 192 m north of the terrain's south edge: (320 - 192) / 5 = 25.6.
    ExpectColor(PixelAt(*picture, 2, 61), kDeep, "open sea");
    ExpectColor(PixelAt(*picture, 48, 25), kBeach, "beach, 80 m east of the peak");
    ExpectColor(PixelAt(*picture, 32, 25), kSnow, "peak");
    // The same column mirrored into the lower half is well off the peak.
    EXPECT_GT(std::fabs(PixelAt(*picture, 32, 38).b - kSnow.b), 0.1f);
}

// Along a row through the peak: contour lines darken some pixels of the slope (and nothing on the flat
// beach), and the coast is drawn where the beach meets the sea.
TEST(MinimapPictureTest, ContoursCrossTheSlopeAndALineFollowsTheCoast)
{
    const TerrainMaps maps = Island();
    MinimapPalette plain = Palette();
    plain.contourInterval = 0.f;
    const auto lined = MinimapPicture::Draw(maps, {0.f, 0.f, 0.f}, Palette(), 64, 64);
    const auto unlined = MinimapPicture::Draw(maps, {0.f, 0.f, 0.f}, plain, 64, 64);
    int darkenedOnSlope = 0, darkenedOnBeach = 0, coast = 0;
    for (int x = 33; x < 64; ++x)
    {
        const Color a = PixelAt(*lined, x, 25), b = PixelAt(*unlined, x, 25);
        const bool darkened = a.r + a.g + a.b < b.r + b.g + b.b - 0.05f;
        // The slope runs from 30 to 60 m east of the peak: pixels 38 to 44.
        if (x >= 38 && x <= 44)
            darkenedOnSlope += darkened;
        else if (x >= 46 && x <= 50)
            darkenedOnBeach += darkened;
        coast += std::fabs(a.r - kCoast.r) + std::fabs(a.g - kCoast.g) + std::fabs(a.b - kCoast.b) < 0.05f;
    }
    EXPECT_GE(darkenedOnSlope, 2) << "the slope falls through six 20 m contours";
    EXPECT_EQ(darkenedOnBeach, 0);
    EXPECT_GE(coast, 1);
}

} // namespace
} // namespace vh::test
