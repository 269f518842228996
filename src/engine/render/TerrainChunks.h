#pragma once

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

namespace vh::engine
{

class TerrainMaps;

// The terrain's surface cut into square chunks, each with meshes of falling detail (every sample, every
// second, fourth, eighth) built when first needed. Chunk edges hang a skirt down, facing out, so that
// neighbours of different detail show no gaps. Meshes are in the terrain's own space (origin at its corner).
class TerrainChunks
{
public:
    static constexpr int kChunkQuads = 16;
    static constexpr int kLods = 4;

    struct Chunk
    {
        int x0 = 0, z0 = 0, x1 = 0, z1 = 0;
        Bounds bounds;
        std::shared_ptr<Mesh> lods[kLods];
    };

    // Rebuilds the chunk list when the heights or the layers changed; meshes are then rebuilt on demand.
    void Sync(const TerrainMaps& data);
    std::vector<Chunk>& Chunks() { return m_Chunks; }
    const std::shared_ptr<Mesh>& MeshFor(const TerrainMaps& data, Chunk& chunk, int lod);

    static Mesh BuildMesh(const TerrainMaps& data, int x0, int z0, int x1, int z1, int step);

private:
    std::vector<Chunk> m_Chunks;
    std::uint32_t m_HeightsVersion = 0;
    std::uint32_t m_AlphaVersion = 0;
    int m_Resolution = 0;
};

} // namespace vh::engine
