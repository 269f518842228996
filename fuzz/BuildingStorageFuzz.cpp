// libFuzzer target: the building storage text is read back from the save, which a damaged disk or an older or
// newer game may have written. Whatever the bytes, Parse must not crash; what it accepts must be finite, and
// writing it and reading it again must give the same parts and keep the same unread entries.

#include "platform/buildkit/BuildStorage.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace
{
bool Close(float a, float b) { return std::fabs(a - b) <= 1e-5f * std::max(1.f, std::fabs(a)); }
} // namespace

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
    BuildStorage::Parsed second;
    if (BuildStorage::Parse(BuildStorage::Write(first.Parts, kept), known, second))
        std::abort();
    if (second.Parts.size() != first.Parts.size() || second.Entries.size() != first.Entries.size())
        std::abort();
    for (std::size_t i = 0; i < first.Parts.size(); ++i)
    {
        const auto& a = first.Parts[i];
        const auto& b = second.Parts[i];
        if (a.Template != b.Template || a.Name != b.Name || a.Appearance != b.Appearance)
            std::abort();
        for (int k = 0; k < 3; ++k)
            if (!std::isfinite(a.Position[k]) || !Close(a.Position[k], b.Position[k]) || !Close(a.Scale[k], b.Scale[k]))
                std::abort();
    }
    return 0;
}
