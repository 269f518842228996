#pragma once

#include <cstdint>
#include <vector>

namespace vh::engine
{

// A picture made at run time that the UI draws (the mini-map's island): RGBA bytes, top row first. Renderers
// upload it once per version and let it go when its last holder drops it.
class UiTexture
{
public:
    UiTexture(int width, int height);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    // Width × height × 4 bytes.
    std::vector<std::uint8_t>& Pixels() { return m_Pixels; }
    const std::vector<std::uint8_t>& Pixels() const { return m_Pixels; }
    // After the pixels were changed, so that renderers upload them again.
    void MarkChanged() { ++m_Version; }
    std::uint32_t Version() const { return m_Version; }
    // Unique for the process, so a renderer can tell textures apart after one is freed and another made.
    std::uint64_t Id() const { return m_Id; }

private:
    int m_Width;
    int m_Height;
    std::vector<std::uint8_t> m_Pixels;
    std::uint32_t m_Version = 1;
    std::uint64_t m_Id;
};

} // namespace vh::engine
