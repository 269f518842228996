/*
 * Turns the geometry around one square of the tile grid into the bytes of a Detour tile. BuildTile
 * runs Recast's stages in a fixed order: rasterise, filter, drop what lies under the sea, compact,
 * erode, split into regions, trace contours, build polygons and their height detail, then pack.
 * Each stage reads the results of earlier ones, and a failed or empty stage ends the build without
 * bytes. TileOf and TileBounds define the grid that ties world positions to tile numbers.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include "engine/navigation/NavMeshGeometry.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <cmath>
#include <cstring>
#include <memory>

namespace vh::engine
{
namespace
{
// Recast objects come from its own allocator and must go back through the matching free function,
// not delete. These deleters let unique_ptr do that on each early return of BuildTile.
struct HeightfieldDeleter
{
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter
{
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter
{
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter
{
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter
{
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
} // namespace

void NavMeshBuilder::TileOf(const Vector3& position, int& x, int& y) const
{
    const float size = m_Settings.TileWorldSize();
    // floor keeps the tiles below the origin apart: with a size of 20, an offset of -5 gives tile
    // -1, where a plain cast would give 0. The tile's y runs along world Z.
    x = static_cast<int>(std::floor((position.x - m_Origin.x) / size));
    y = static_cast<int>(std::floor((position.z - m_Origin.z) / size));
}

void NavMeshBuilder::TileBounds(int x, int y, Vector3& min, Vector3& max) const
{
    const float size = m_Settings.TileWorldSize();
    // Height is left practically open, as tiles divide the ground plane only.
    min = Vector3(m_Origin.x + float(x) * size, -1e30f, m_Origin.z + float(y) * size);
    max = Vector3(min.x + size, 1e30f, min.z + size);
}

// False means that the tile is empty or a stage failed. The place is set and the bytes are cleared
// up front, so even then `out` can go to NavMesh::SetTile, which removes the tile there.
bool NavMeshBuilder::BuildTile(const NavMeshGeometry& geometry, int tx, int ty, NavTileData& out) const
{
    out.x = tx;
    out.y = ty;
    out.bytes.clear();
    const NavMeshSettings& s = m_Settings;

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof cfg);
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Cell counts round towards the stricter side: with cells 0.25 high, a height of 1.8 needs 8
    // cells and a climb of 0.4 allows 1. The radius rounds up too.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(12.f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileSize;
    // The extra cells let erosion and contours at the tile's edge see the neighbouring ground. A
    // radius of 2 cells gives a border of 5, so a 64 cell tile is rasterised 74 cells wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = s.cellSize * 6.f;
    cfg.detailSampleMaxError = s.cellHeight;

    Vector3 min, max;
    TileBounds(tx, ty, min, max);
    const float border = float(cfg.borderSize) * cfg.cs;
    min.x -= border;
    min.z -= border;
    max.x += border;
    max.z += border;

    std::vector<float> vertices;
    std::vector<int> indices;
    float minY = 1e30f, maxY = -1e30f;
    geometry.Collect(min, max, vertices, indices, minY, maxY);
    // Skips the tile when there are no triangles or the highest point is below the sea.
    if (indices.empty() || maxY < s.seaLevel)
        return false;

    cfg.bmin[0] = min.x;
    cfg.bmin[1] = minY - 1.f;
    cfg.bmin[2] = min.z;
    cfg.bmax[0] = max.x;
    cfg.bmax[1] = maxY + s.agentHeight + 1.f;
    cfg.bmax[2] = max.z;

    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;
    const int vertexCount = static_cast<int>(vertices.size() / 3);
    const int triangleCount = static_cast<int>(indices.size() / 3);
    // 0 is RC_NULL_AREA. Marking changes just the triangles within the slope limit; steeper ones
    // are still rasterised and act as obstacles.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, vertices.data(), vertexCount, indices.data(), triangleCount,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, vertices.data(), vertexCount, indices.data(), areas.data(), triangleCount, *solid,
                              cfg.walkableClimb))
        return false;
    // Goes before the other two filters because it can make spans walkable, which those must then
    // check for ledges and headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    // Nothing is walkable under the sea.
    bool anyWalkable = false;
    for (int i = 0; i < solid->width * solid->height; ++i)
        for (rcSpan* span = solid->spans[i]; span; span = span->next)
        {
            if (span->area == RC_NULL_AREA)
                continue;
            // smax counts cells up from the field's floor: with a floor of -1 and cells 0.25 high,
            // 8 puts the top at 1, which a sea level of 1.5 covers.
            if (cfg.bmin[1] + float(span->smax) * cfg.ch < s.seaLevel)
                span->area = RC_NULL_AREA;
            else
                anyWalkable = true;
        }
    if (!anyWalkable)
        return false;

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return false;
    // The compact field replaces it, so its memory is released before the remaining stages.
    solid.reset();
    // Pulls the edges in by the agent's radius, so that queries can treat the agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return false;
    if (!rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea))
        return false;
    std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return false;
    if (contours->nconts == 0)
        return false;
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> mesh(rcAllocPolyMesh());
    if (!mesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh))
        return false;
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return false;
    // Recast keeps vertex numbers in 16 bits and uses 0xffff for an unused corner.
    if (mesh->npolys == 0 || mesh->nverts >= 0xffff)
        return false;
    // Polygon flags must not be 0, or the default query filter finds nothing.
    for (int i = 0; i < mesh->npolys; ++i)
        if (mesh->areas[i] == RC_WALKABLE_AREA)
        {
            // Detour uses the area as an index into the filter's costs, so all walkable ground
            // shares entry 0.
            mesh->areas[i] = 0;
            mesh->flags[i] = 1;
        }

    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof params);
    params.verts = mesh->verts;
    params.vertCount = mesh->nverts;
    params.polys = mesh->polys;
    params.polyAreas = mesh->areas;
    params.polyFlags = mesh->flags;
    params.polyCount = mesh->npolys;
    params.nvp = mesh->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    params.tileX = tx;
    params.tileY = ty;
    params.tileLayer = 0;
    // The contour stage has already taken the border off these bounds, so they cover the tile's
    // own square.
    rcVcopy(params.bmin, mesh->bmin);
    rcVcopy(params.bmax, mesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size))
        return false;
    // Detour allocated the buffer, so it is copied out and given back with dtFree.
    out.bytes.assign(data, data + size);
    dtFree(data);
    return true;
}

} // namespace vh::engine
