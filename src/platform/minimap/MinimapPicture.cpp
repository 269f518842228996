/*
 * Paints a terrain's height samples into an RGBA picture seen from above. The costly part, finding
 * slope, surface rule and light, is done once per height sample; each pixel then blends the four
 * samples around it. Heights are blended along with the colours, so coast and contour lines are
 * found per pixel by comparing its height band with those of its left and upper neighbours.
 */
#include "platform/minimap/MinimapPicture.h"

#include "engine/render/TerrainMaps.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vh::platform
{

namespace
{

using engine::Vector3;
using engine::Vector4;

// The light's direction: from the north-west, 45 degrees up. Flat ground keeps its colour.
const Vector3 kLight = glm::normalize(Vector3(-1.f, 1.41421356f, 1.f));

// Each height sample's colour (shaded) and height above the sea, so that the pixels only blend four of them.
std::vector<Vector4> ShadeSamples(const engine::TerrainMaps& maps, const Vector3& origin, const MinimapPalette& palette)
{
    const int res = maps.HeightmapResolution();
    const Vector3 size = maps.Size();
    // Added to each sample's height to give metres above the sea instead of above the terrain's
    // base.
    const float base = origin.y - palette.seaLevel;
    std::vector<float> above(static_cast<std::size_t>(res) * res);
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x)
            above[static_cast<std::size_t>(z) * res + x] = base + maps.GetHeight(x, z) * size.y;
    // Neighbours beyond the terrain's edge repeat the edge sample, so border samples need no
    // special case.
    const auto at = [&](int x, int z) {
        return above[static_cast<std::size_t>(std::clamp(z, 0, res - 1)) * res + std::clamp(x, 0, res - 1)];
    };
    const float cellX = size.x / static_cast<float>(res - 1), cellZ = size.z / static_cast<float>(res - 1);
    const float flatLight = kLight.y;
    std::vector<Vector4> out(above.size());
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x)
        {
            const float h = at(x, z);
            // Height change per metre, taken across the neighbours on both sides, two cells apart.
            const float dx = (at(x + 1, z) - at(x - 1, z)) / (2.f * cellX);
            const float dz = (at(x, z + 1) - at(x, z - 1)) / (2.f * cellZ);
            const Vector3 normal = glm::normalize(Vector3(-dx, 1.f, -dz));
            // The upright part of the normal is the cosine of the slope: a rise of 1 m per metre
            // gives 0.707, so 45 degrees. The clamp keeps rounding from pushing acos out of its
            // range.
            const float slope = std::acos(std::clamp(normal.y, -1.f, 1.f)) * engine::Math::Rad2Deg;
            const MinimapSurfaceRule* rule = palette.Match(h, slope);
            engine::Color c = rule ? rule->color : palette.fallback;
            if (rule && rule->surface == MinimapSurface::Sea)
            {
                // At 5 m below the sea with a deepSeaDepth of 20 this is 0.25, a quarter of the
                // way to the deep colour. A depth setting of 0 or less makes all sea deep and
                // avoids the division.
                const float depth = palette.deepSeaDepth > 0.f ? std::clamp(-h / palette.deepSeaDepth, 0.f, 1.f) : 1.f;
                c = engine::Color::Lerp(c, palette.deepSea, depth);
            }
            else
            {
                // Divided by what flat ground receives, so flat ground gets exactly 1 and keeps
                // its colour. A 45 degree slope facing the light gets 1.41, which a hillShade of
                // 0.45 turns into a shade of about 1.19.
                const float lit = glm::dot(normal, kLight) / flatLight;
                const float shade = std::clamp(1.f + palette.hillShade * (lit - 1.f), 0.35f, 1.35f);
                c = {c.r * shade, c.g * shade, c.b * shade, 1.f};
            }
            out[static_cast<std::size_t>(z) * res + x] = {c.r, c.g, c.b, h};
        }
    return out;
}

// Adding 0.5 rounds to the nearest step instead of cutting down: 0.5 becomes 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

} // namespace

std::shared_ptr<engine::UiTexture> MinimapPicture::Draw(const engine::TerrainMaps& maps, const Vector3& origin,
                                                        const MinimapPalette& palette, int width, int height)
{
    auto texture = std::make_shared<engine::UiTexture>(width, height);
    const int res = maps.HeightmapResolution();
    // Blending needs two samples along each side, so a smaller height map leaves the texture as it
    // was created.
    if (width <= 0 || height <= 0 || res < 2)
        return texture;
    const std::vector<Vector4> samples = ShadeSamples(maps, origin, palette);

    // The sample to the left of each pixel's centre and the way on to the next, worked out once
    // because every row uses the same. With 5 samples and 4 pixels, pixel 0 lies at 0.5: sample 0,
    // half way to sample 1.
    std::vector<int> column(width);
    std::vector<float> columnT(width);
    for (int i = 0; i < width; ++i)
    {
        const float g = (static_cast<float>(i) + 0.5f) / static_cast<float>(width) * (res - 1);
        // Stops at the second last sample so that the one after it exists.
        column[i] = std::min(static_cast<int>(g), res - 2);
        columnT[i] = g - static_cast<float>(column[i]);
    }
    const float interval = palette.contourInterval;
    const float contourKeep = 1.f - std::clamp(palette.contourShade, 0.f, 1.f);
    const bool coast = palette.coastline.a > 0.f;
    // The contour band of each pixel of the row above, and of the pixel to the left: a line is drawn where
    // the band changes. Below the sea the band is -1.
    std::vector<int> bandAbove(width, 0);
    std::vector<std::uint8_t>& pixels = texture->Pixels();
    for (int j = 0; j < height; ++j)
    {
        // Flipped, because row 0 is the north edge, where z is largest.
        const float g = (1.f - (static_cast<float>(j) + 0.5f) / static_cast<float>(height)) * (res - 1);
        const int z0 = std::min(static_cast<int>(g), res - 2);
        const float tz = g - static_cast<float>(z0);
        const Vector4* row0 = samples.data() + static_cast<std::size_t>(z0) * res;
        const Vector4* row1 = row0 + res;
        std::uint8_t* out = pixels.data() + static_cast<std::size_t>(j) * width * 4;
        int bandLeft = 0;
        for (int i = 0; i < width; ++i)
        {
            const int x0 = column[i];
            const float tx = columnT[i];
            const Vector4 top = row0[x0] + (row0[x0 + 1] - row0[x0]) * tx;
            const Vector4 bottom = row1[x0] + (row1[x0 + 1] - row1[x0]) * tx;
            Vector4 p = top + (bottom - top) * tz;
            const float h = p.w;
            // With an interval of 20, a height of 45 is in band 2. Without an interval all land is
            // band 0, so only the coast can show.
            const int band = h < 0.f ? -1 : interval > 0.f ? static_cast<int>(h / interval) : 0;
            // The first row and column lack a neighbour to compare with, so they only record their
            // bands.
            if (i > 0 && j > 0)
            {
                const int left = bandLeft, up = bandAbove[i];
                const bool shore = (band < 0) != (left < 0) || (band < 0) != (up < 0);
                if (shore && coast)
                {
                    const engine::Color& c = palette.coastline;
                    p = Vector4(p.x + (c.r - p.x) * c.a, p.y + (c.g - p.y) * c.a, p.z + (c.b - p.z) * c.a, h);
                }
                else if (band >= 0 && ((left >= 0 && left != band) || (up >= 0 && up != band)))
                    p *= contourKeep;
            }
            bandLeft = band;
            // Overwritten only after this pixel has read the band above, so one row of memory is
            // enough.
            bandAbove[i] = band;
            out[0] = Byte(p.x);
            out[1] = Byte(p.y);
            out[2] = Byte(p.z);
            out[3] = 255;
            out += 4;
        }
    }
    return texture;
}

} // namespace vh::platform
