/*
 * Reads and averages pixels of an RGBA byte buffer and converts it to and from image files through
 * stb. The methods rely on rgba holding width * height * 4 bytes with no row padding, which is the
 * layout ReadPng fills in.
 */
#include "engine/render/Picture.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <stb_image.h>
#include <stb_image_write.h>

namespace vh::engine
{

Color Picture::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return Color::Clear();
    // Pixel (3, 2) of a picture 10 wide starts at byte (2 * 10 + 3) * 4 = 92.
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

Color Picture::Average(int x, int y, int w, int h) const
{
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    // A rectangle wholly outside leaves an empty range, so n stays 0 and the result is Clear.
    const int x1 = std::min(width, x + w), y1 = std::min(height, y + h);
    double sum[4] = {0, 0, 0, 0};
    int n = 0;
    for (int j = y0; j < y1; ++j)
        for (int i = x0; i < x1; ++i)
        {
            const Color c = Pixel(i, j);
            sum[0] += c.r;
            sum[1] += c.g;
            sum[2] += c.b;
            sum[3] += c.a;
            ++n;
        }
    if (n == 0)
        return Color::Clear();
    return {static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n), static_cast<float>(sum[2] / n),
            static_cast<float>(sum[3] / n)};
}

bool Picture::WritePng(const std::string& path) const
{
    if (Empty())
    {
        Log::Error("Screenshot '" + path + "' not written: the picture is empty");
        return false;
    }
    // The flip flag is global to stb, so it is set here to keep the top row first.
    stbi_flip_vertically_on_write(0);
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4))
    {
        Log::Error("Screenshot '" + path + "' could not be written");
        return false;
    }
    return true;
}

bool Picture::ReadPng(const std::string& path, Picture& out)
{
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb deliver RGBA whatever channels the file has; on failure out is left
    // untouched.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data)
        return false;
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

} // namespace vh::engine
