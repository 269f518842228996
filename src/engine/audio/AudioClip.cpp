/*
 * Holds sound samples with their rate and works out their length and peak.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace vh::engine
{
namespace
{
std::atomic<std::uint64_t> g_NextClipId{1};
}

// Ids count up atomically from 1, so no two clips made here share one. A rate of 0 or less becomes
// 48000, which keeps Length from dividing by zero.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples)
    : m_Name(std::move(name)), m_Id(g_NextClipId++), m_SampleRate(sampleRate > 0 ? sampleRate : 48000),
      m_Samples(std::move(samples))
{
}

float AudioClip::Length() const { return static_cast<float>(m_Samples.size()) / static_cast<float>(m_SampleRate); }

float AudioClip::Peak() const
{
    int peak = 0;
    for (std::int16_t s : m_Samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return static_cast<float>(peak) / 32767.f;
}

} // namespace vh::engine
