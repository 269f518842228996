#pragma once

#include "engine/navigation/NavMeshBuilder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vh::engine
{

// The file a baked mesh is kept in between runs: a header with the key of what was baked (inputs, settings,
// format), then the tiles. A file that is missing, cut short, damaged (its checksum or any tile's layout) or
// baked from something else is not used; it is written to a temporary file and renamed, so a reader never
// sees half of one.
class NavMeshCache
{
public:
    static constexpr std::uint32_t kFormat = 1;

    struct Contents
    {
        std::uint64_t key = 0;
        Vector3 origin{0.f};
        float tileWorldSize = 0.f;
        int maxTiles = 0;
        std::vector<NavTileData> tiles;
    };

    // "" when read; otherwise why the file cannot be used.
    static std::string Read(const std::string& path, std::uint64_t expectedKey, Contents& out);
    // The same checks on bytes in memory. `checkSum` false skips only the checksum, so that a fuzzer reaches the
    // tiles' own checks with the bytes it changed.
    static std::string Parse(const unsigned char* bytes, std::size_t size, std::uint64_t expectedKey, Contents& out,
                             bool checkSum = true);
    static std::vector<unsigned char> Serialise(const Contents& contents);
    static bool Write(const std::string& path, const Contents& contents, std::string& error);

    // Whether Detour can take the bytes as a tile without reading outside them.
    static bool ValidTile(const unsigned char* bytes, std::size_t size, int x, int y);
};

} // namespace vh::engine
