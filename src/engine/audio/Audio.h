#pragma once

#include "engine/math/Math.h"

#include <string>

namespace vh::engine
{

class AudioSystem;

// Sounds that need no source of their own: interface clicks, pickups, impacts. Each returns false when
// nothing was started (no audio system, an unknown clip, or a point out of earshot).
class Audio
{
public:
    static AudioSystem* System();
    // Heard from `position`, with the system's default near and far distances.
    static bool PlayClipAtPoint(const std::string& clip, const Vector3& position, float volume = 1.f,
                                float pitch = 1.f);
    // The same everywhere.
    static bool PlayOneShot2D(const std::string& clip, float volume = 1.f, float pitch = 1.f);
};

} // namespace vh::engine
