#pragma once

#include <cstdint>
#include <vector>

namespace vh::engine
{

// A rectangle of device pixels, [x0, x1) × [y0, y1).
struct PixelRect
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool Overlaps(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    PixelRect Union(const PixelRect& o) const;
    PixelRect Intersect(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

// Which parts of a UI kept as a picture of its own must be drawn again. The UI is seen as its draw commands in
// order, each a hash of what it draws and the box it covers; a command that differs from the one in its place
// last frame spoils its old and its new box (when commands came or went, those between the unchanged ones at
// either end do). Boxes are merged until none overlap, so that the picture can be laid over the frame
// rectangle by rectangle without covering any pixel twice.
class UiDamage
{
public:
    struct Piece
    {
        std::uint64_t hash = 0;
        PixelRect box;
    };

    // This frame's pieces, in drawing order. `everything` spoils the whole picture (new size, new font atlas).
    void Update(std::vector<Piece> pieces, bool everything);

    // Where to draw again this frame (empty when nothing changed); the whole picture after `everything`.
    const std::vector<PixelRect>& Spoilt() const { return m_Spoilt; }
    bool SpoiltAll() const { return m_All; }
    // Non-overlapping rectangles that hold every piece: where the picture has anything to show.
    const std::vector<PixelRect>& Covered() const { return m_Covered; }

    // Overlapping rectangles become their bounding box, until none overlap.
    static std::vector<PixelRect> Merge(std::vector<PixelRect> rects);

private:
    std::vector<Piece> m_Pieces;
    std::vector<PixelRect> m_Spoilt, m_Covered;
    bool m_All = true;
};

} // namespace vh::engine
