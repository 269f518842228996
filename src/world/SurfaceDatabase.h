#pragma once

#include "engine/math/Math.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vh::engine
{
class ConfigContext;
class GameObject;
} // namespace vh::engine

namespace vh
{

// What happened on a surface, and so which of its sounds plays.
enum class SurfaceSound : std::int32_t
{
    Footstep = 0,
    BulletImpact = 1,
    Chop = 2,
    Hit = 3,
    Jump = 4,
    Land = 5,
    SpearPenetration = 6,
    ArrowPenetration = 7,
};
inline constexpr std::size_t kSurfaceSoundCount = 8;

std::string_view SurfaceSoundName(SurfaceSound kind);
std::optional<SurfaceSound> ParseSurfaceSound(std::string_view name);

struct SurfaceData
{
    std::string m_Name;
    // Clips per sound kind; one is drawn at random. Empty: the kind is silent on this surface.
    std::array<std::vector<std::string>, kSurfaceSoundCount> m_Sounds;
    engine::Color m_EffectColor{0.6f, 0.6f, 0.6f, 1.f};
    engine::Color m_DecalColor{0.1f, 0.1f, 0.1f, 1.f};

    // A random clip of the kind, or an empty string.
    std::string PickSound(SurfaceSound kind) const;
};

// The surfaces of content/surfaces.json: how each kind of material sounds and what colour its effects take.
// "Default" must be there; it answers for objects without a SurfaceIdentity and for unknown names.
class SurfaceDatabase
{
public:
    static constexpr const char* FileName = "surfaces.json";
    static constexpr const char* DefaultSurface = "Default";

    SurfaceDatabase() = default;
    explicit SurfaceDatabase(std::vector<SurfaceData> surfaces) : m_Surfaces(std::move(surfaces)) {}

    // Every fault is one line: "surfaces.json: surface 2, field 'sounds': ...".
    static SurfaceDatabase Parse(std::string_view text, const std::string& source, std::vector<std::string>& errors);
    // The game's database, read once; bad content is reported to the engine (status 2).
    static const SurfaceDatabase& Default();

    const SurfaceData* Find(std::string_view name) const;
    // The named surface, else "Default" (never null once loaded; a built-in grey one otherwise).
    const SurfaceData& Get(std::string_view name) const;
    // The surface of a hit object: its SurfaceIdentity, or the nearest one above it.
    const SurfaceData& SurfaceOf(const engine::GameObject* object) const;
    const std::vector<SurfaceData>& Surfaces() const { return m_Surfaces; }

private:
    std::vector<SurfaceData> m_Surfaces;
};

} // namespace vh
