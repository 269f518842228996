/*
 * Works out which rectangles of a UI picture need drawing again by comparing this frame's pieces
 * with those of the last call. Update gathers the old and new boxes of pieces that differ, Merge
 * makes them disjoint, and the new pieces are then kept for the next comparison.
 */
#include "engine/render/UiDamage.h"

#include <algorithm>

namespace vh::engine
{

PixelRect PixelRect::Union(const PixelRect& o) const
{
    // An empty rectangle still has coordinates that would stretch the result: (0, 0, 0, 0) with
    // (50, 50, 60, 60) would otherwise give (0, 0, 60, 60).
    if (Empty())
        return o;
    if (o.Empty())
        return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelRect PixelRect::Intersect(const PixelRect& o) const
{
    // Rectangles that do not meet give an inverted result, such as x from 20 to 10, which Empty()
    // reports as empty.
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

std::vector<PixelRect> UiDamage::Merge(std::vector<PixelRect> rects)
{
    std::erase_if(rects, [](const PixelRect& r) { return r.Empty(); });
    // The scan restarts after a merge because the bounding box can reach rectangles that neither
    // part touched. It ends because each merge removes one.
    for (bool merged = true; merged;)
    {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                if (rects[i].Overlaps(rects[j]))
                {
                    rects[i] = rects[i].Union(rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
    }
    return rects;
}

void UiDamage::Update(std::vector<Piece> pieces, bool everything)
{
    auto same = [](const Piece& a, const Piece& b) { return a.hash == b.hash && a.box == b.box; };
    std::vector<PixelRect> spoilt, covered;
    for (const Piece& p : pieces)
        covered.push_back(p.box);
    const std::size_t before = m_Pieces.size(), now = pieces.size();
    if (before == now)
    {
        for (std::size_t i = 0; i < now; ++i)
            if (!same(pieces[i], m_Pieces[i]))
            {
                spoilt.push_back(pieces[i].box);
                // What was drawn there and is no longer must be wiped too.
                spoilt.push_back(m_Pieces[i].box);
            }
    }
    else
    {
        // A piece came or went: those in front of it and behind it are matched from either end.
        std::size_t front = 0, back = 0;
        while (front < before && front < now && same(pieces[front], m_Pieces[front]))
            ++front;
        // The limits subtract `front` so that no piece is matched from both ends. Going from three
        // identical pieces to two gives front 2 and back 0, and the third old box is spoilt.
        while (back < before - front && back < now - front && same(pieces[now - 1 - back], m_Pieces[before - 1 - back]))
            ++back;
        for (std::size_t i = front; i < now - back; ++i)
            spoilt.push_back(pieces[i].box);
        for (std::size_t i = front; i < before - back; ++i)
            spoilt.push_back(m_Pieces[i].box);
    }
    m_All = everything;
    m_Spoilt = everything ? std::vector<PixelRect>{} : Merge(std::move(spoilt));
    m_Covered = Merge(std::move(covered));
    m_Pieces = std::move(pieces);
}

} // namespace vh::engine
