// The building storage text comes back from the save, which a damaged disk or another version of the game may
// have written. Whatever the bytes, Parse must not crash; what it accepts must be finite, and writing it and
// reading it again must give the same parts and keep the same unread entries.

#include "FuzzSupport.h"
#include "platform/buildkit/BuildStorage.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace
{
constexpr const char* kHarness = "building_storage";

bool Close(float a, float b) { return std::fabs(a - b) <= 1e-5f * std::max(1.f, std::fabs(a)); }
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vh::fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using vh::platform::BuildStorage;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto known = [](const std::string& name) { return name != "Unknown"; };
    BuildStorage::Parsed first;
    if (BuildStorage::Parse(text, known, first))
        return 0;
    std::vector<std::string> kept;
    for (const auto& entry : first.Entries)
        kept.push_back(entry.Text);
    const std::string written = BuildStorage::Write(first.Parts, kept);
    BuildStorage::Parsed second;
    if (BuildStorage::Parse(written, known, second))
        vh::fuzz::Fail(kHarness, "what was written does not read back: " + written);
    if (second.Parts.size() != first.Parts.size() || second.Entries.size() != first.Entries.size())
        vh::fuzz::Fail(kHarness, "a part or a kept entry was lost on the way: " + written);
    for (std::size_t i = 0; i < first.Parts.size(); ++i)
    {
        const auto& a = first.Parts[i];
        const auto& b = second.Parts[i];
        if (a.Template != b.Template || a.Name != b.Name || a.Appearance != b.Appearance)
            vh::fuzz::Fail(kHarness, "a part reads back otherwise: " + a.Name);
        for (int k = 0; k < 3; ++k)
            if (!std::isfinite(a.Position[k]) || !Close(a.Position[k], b.Position[k]) || !Close(a.Scale[k], b.Scale[k]))
                vh::fuzz::Fail(kHarness, "a pose reads back otherwise: " + a.Name);
    }
    return 0;
}
