/*
 * Allocates zeroed pixels and numbers each newly constructed texture.
 */
#include "engine/ui/UiTexture.h"

#include <algorithm>
#include <atomic>

namespace vh::engine
{

namespace
{
// Atomic, so threads never draw the same id.
std::uint64_t NextId()
{
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
} // namespace

// Negative sizes become 0. The pixel count reads both members, so they must stay declared before
// m_Pixels.
UiTexture::UiTexture(int width, int height)
    : m_Width(std::max(0, width)), m_Height(std::max(0, height)),
      m_Pixels(static_cast<std::size_t>(m_Width) * m_Height * 4, 0), m_Id(NextId())
{
}

} // namespace vh::engine
