/*
 * Keeps the lists of markers and map widgets, and draws the terrain picture the widgets show.
 * Markers and widgets enter and leave the lists themselves, while the game sets the terrain and
 * palette. Once per frame LateFrame checks whether the picture still fits the terrain, the palette
 * and the sharpness the widgets need, and redraws it only when one of these has changed.
 */
#include "platform/minimap/MinimapSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/render/Terrain.h"
#include "engine/ui/Canvas.h"
#include "platform/minimap/Minimap.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/minimap/MinimapPicture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

namespace vh::platform
{

MinimapSystem* MinimapSystem::Of(engine::Engine& engine) { return engine.GetSystem<MinimapSystem>(); }

MinimapSystem* MinimapSystem::Current()
{
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    return engine ? Of(*engine) : nullptr;
}

void MinimapSystem::Add(MinimapMarker& marker)
{
    MinimapMarker::Membership& member = marker.m_Membership;
    // Makes a second Add harmless: a marker holds one slot and is counted once.
    if (member.registered)
        return;
    member.registered = true;
    member.slot = static_cast<int>(m_Markers.size());
    m_Markers.emplace_back(&marker);
    ++m_MarkerCount;
}

void MinimapSystem::Remove(MinimapMarker& marker)
{
    MinimapMarker::Membership& member = marker.m_Membership;
    if (!member.registered)
        return;
    member.registered = false;
    // Only empties the slot. Erasing it would shift the later markers and make their stored slots
    // wrong.
    if (member.slot >= 0 && static_cast<std::size_t>(member.slot) < m_Markers.size())
        m_Markers[static_cast<std::size_t>(member.slot)].Reset();
    member.slot = -1;
    --m_MarkerCount;
    // Long lists are packed once more than half the slots are empty: 40 slots are packed when 19
    // markers are left, but not at 20. This spreads the cost over many removals.
    if (m_Markers.size() > 32 && m_MarkerCount * 2 < m_Markers.size())
        Compact();
}

// Moves the live markers to the front in their old order and gives each its new slot. Writing in
// place works because `kept` never runs ahead of the entry being read.
void MinimapSystem::Compact()
{
    std::size_t kept = 0;
    for (engine::Ref<MinimapMarker>& ref : m_Markers)
        if (MinimapMarker* m = ref.Get())
        {
            m->m_Membership.slot = static_cast<int>(kept);
            m_Markers[kept++] = ref;
        }
    m_Markers.resize(kept);
}

void MinimapSystem::AddWidget(Minimap& widget)
{
    // Drops widgets that are gone and this one's old entry, so adding it twice still lists it
    // once, now at the end.
    std::erase_if(m_Widgets, [&](const engine::Ref<Minimap>& w) { return !w || w.Get() == &widget; });
    m_Widgets.emplace_back(&widget);
    // Part of Need, so the next LateFrame measures the wanted sharpness again.
    ++m_WidgetChanges;
}

void MinimapSystem::RemoveWidget(Minimap& widget)
{
    std::erase_if(m_Widgets, [&](const engine::Ref<Minimap>& w) { return !w || w.Get() == &widget; });
    ++m_WidgetChanges;
}

std::vector<Minimap*> MinimapSystem::Widgets() const
{
    std::vector<Minimap*> out;
    for (const engine::Ref<Minimap>& w : m_Widgets)
        if (Minimap* m = w.Get())
            out.push_back(m);
    return out;
}

void MinimapSystem::SetMap(engine::Terrain& terrain, MinimapPalette palette)
{
    m_Terrain = &terrain;
    m_Palette = std::move(palette);
    // Forces a redraw even if the new terrain matches the old one in size and heights version.
    m_PaletteChanged = true;
}

void MinimapSystem::ClearMap()
{
    m_Terrain.Reset();
    m_Picture.reset();
}

// The most demanding widget decides, as all share one picture; 0 when there are no widgets.
float MinimapSystem::WantedPixelsPerMetre() const
{
    float best = 0.f;
    for (const engine::Ref<Minimap>& w : m_Widgets)
        if (const Minimap* m = w.Get())
            best = std::max(best, m->PicturePixelsPerMetre());
    return best;
}

void MinimapSystem::LateFrame(engine::Engine&)
{
    engine::Terrain* terrain = m_Terrain.Get();
    if (!terrain)
    {
        m_Picture.reset();
        return;
    }
    const Need need{engine::Canvas::ScreenSize(), engine::Screen::PixelRatio(), m_WidgetChanges};
    // The widgets are asked only when there is no picture yet or when the screen size, pixel ratio
    // or widget list has changed; other frames reuse the last answer.
    if (!m_Picture || !(need == m_Need))
    {
        m_PerMetre = WantedPixelsPerMetre();
        m_Need = need;
    }
    const float perMetre = m_PerMetre;
    // No widget needs a picture, so none is drawn, and one already drawn is kept.
    if (perMetre <= 0.f)
        return;
    const engine::TerrainMaps& maps = terrain->Maps();
    const engine::Vector3 size = maps.Size();
    const float longest = std::max(size.x, size.z);
    // The longer side sets the limit and both sides use the same scale, so the picture keeps the
    // terrain's proportions. 1000 x 500 m at 2 pixels per metre asks for 2000 x 1000, shrunk
    // evenly if that exceeds the limit.
    const float scale = std::min(perMetre, static_cast<float>(kMaxPictureSide) / longest);
    const int width = std::clamp(static_cast<int>(std::ceil(size.x * scale)), 16, kMaxPictureSide);
    const int height = std::clamp(static_cast<int>(std::ceil(size.z * scale)), 16, kMaxPictureSide);
    // The usual way out: nothing the picture was drawn from has changed.
    if (m_Picture && !m_PaletteChanged && m_DrawnHeights == maps.HeightsVersion() && width == m_DrawnWidth &&
        height == m_DrawnHeight)
        return;

    const auto start = std::chrono::steady_clock::now();
    const engine::Vector3 corner = terrain->GetTransform().Position();
    m_Picture = MinimapPicture::Draw(maps, corner, m_Palette, width, height);
    m_LastDrawMs = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The ground the picture covers, as corner x and z, then width and depth in metres; stored
    // together with the picture so that the two agree.
    m_Area = {corner.x, corner.z, size.x, size.z};
    // Remembers what this picture was drawn from, for the check above in later frames.
    m_DrawnHeights = maps.HeightsVersion();
    m_DrawnWidth = width;
    m_DrawnHeight = height;
    m_PaletteChanged = false;
    ++m_PicturesDrawn;
    engine::Log::Info("Mini-map picture of '" + terrain->GetGameObject().Name() + "' drawn at " +
                      std::to_string(width) + "x" + std::to_string(height) + " in " +
                      std::to_string(static_cast<int>(std::lround(m_LastDrawMs))) + " ms");
}

} // namespace vh::platform
