#pragma once

#include "engine/math/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vh::engine
{

// An RGBA picture, top row first.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool Empty() const { return width <= 0 || height <= 0 || rgba.empty(); }
    // (0, 0) is the top-left pixel.
    Color Pixel(int x, int y) const;
    // The mean colour of a rectangle (clipped to the picture).
    Color Average(int x, int y, int w, int h) const;

    // False (with a logged error) when the file can't be written.
    bool WritePng(const std::string& path) const;
    static bool ReadPng(const std::string& path, Picture& out);
};

} // namespace vh::engine
