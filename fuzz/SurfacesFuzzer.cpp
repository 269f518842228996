// content/surfaces.json as a modder or a broken download may leave it. Whatever the bytes, Parse must not
// crash; an accepted file has a "Default" surface that every unknown name falls back to, no clip named
// empty, and every error is one line naming the file.

#include "FuzzSupport.h"
#include "world/SurfaceDatabase.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace
{
constexpr const char* kHarness = "surfaces";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vh::fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    const vh::SurfaceDatabase surfaces = vh::SurfaceDatabase::Parse(text, "surfaces.json", errors);
    for (const std::string& error : errors)
        if (error.rfind("surfaces.json", 0) != 0 || error.find('\n') != std::string::npos)
            vh::fuzz::Fail(kHarness, "an error is not one line naming the file: " + error);
    if (!errors.empty())
        return 0;
    if (!surfaces.Find(vh::SurfaceDatabase::DefaultSurface))
        vh::fuzz::Fail(kHarness, "an accepted file has no Default surface");
    if (surfaces.Get("\x01 no such surface").m_Name != vh::SurfaceDatabase::DefaultSurface)
        vh::fuzz::Fail(kHarness, "an unknown surface does not fall back to Default");
    for (const vh::SurfaceData& surface : surfaces.Surfaces())
        for (const std::vector<std::string>& clips : surface.m_Sounds)
            for (const std::string& clip : clips)
                if (clip.empty())
                    vh::fuzz::Fail(kHarness, "an accepted surface has an empty clip name");
    vh::fuzz::ExpectOneLinePerEntry(kHarness);
    return 0;
}
