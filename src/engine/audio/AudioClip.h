#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vh::engine
{

// A mono sound held in memory as 16-bit PCM. Clips never change once made; backends may keep converted copies
// keyed by Id().
class AudioClip
{
public:
    AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples);

    const std::string& Name() const { return m_Name; }
    std::uint64_t Id() const { return m_Id; }
    int SampleRate() const { return m_SampleRate; }
    const std::vector<std::int16_t>& Samples() const { return m_Samples; }
    std::size_t SampleCount() const { return m_Samples.size(); }
    // Seconds.
    float Length() const;
    // Largest absolute sample, 0..1 of full scale.
    float Peak() const;

private:
    std::string m_Name;
    std::uint64_t m_Id = 0;
    int m_SampleRate = 48000;
    std::vector<std::int16_t> m_Samples;
};

} // namespace vh::engine
