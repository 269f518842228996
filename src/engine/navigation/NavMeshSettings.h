#pragma once

#include <cstdint>

namespace vh::engine
{

// What a navigation mesh is baked for: the agent's size and what it can step over, and the voxel grid.
struct NavMeshSettings
{
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentClimb = 0.5f;
    float agentSlope = 40.f; // degrees
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    int tileSize = 64; // cells per tile side
    // Nothing is walkable below this height, and tiles wholly under it are skipped.
    float seaLevel = -1e9f;

    float TileWorldSize() const { return static_cast<float>(tileSize) * cellSize; }
    // Every field, for the cache's key.
    std::uint64_t Hash(std::uint64_t seed) const;
};

} // namespace vh::engine
