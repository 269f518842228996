/*
 * Keeps a Detour tiled mesh together with one query object and answers position, path and line
 * questions against it. Init has to succeed first: it sizes the tile table from the builder's
 * origin and settings, and SetTile then fills it with tile bytes. The searches begin by snapping a
 * point onto a nearby polygon; when there is none, Raycast reports a hit at its start and the
 * others return false. The counting and export methods walk the tile slots and skip those without
 * a header, so they give zero or nothing before Init.
 */
#include "engine/navigation/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <cstring>

namespace vh::engine
{
namespace
{
// Sizes the stack buffers of CalculatePath and Raycast. A route through more than 512 polygons is
// cut there, so its last polygon is not the goal's and the path comes out Partial.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;

// Doubles p until it is at least v: 100 gives 128, 128 stays 128, and 0 or 1 gives 1.
unsigned int NextPowerOfTwo(unsigned int v)
{
    unsigned int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

// Counts the shifts down to 1, which rounds down: 128 gives 7, 100 gives 6, 0 gives 0. Init passes
// a power of two, where the result is exact.
unsigned int Log2(unsigned int v)
{
    unsigned int r = 0;
    while (v > 1)
    {
        v >>= 1;
        ++r;
    }
    return r;
}
} // namespace

NavMesh::NavMesh() = default;

NavMesh::~NavMesh()
{
    // The query keeps a pointer to the mesh, so it goes first. Both calls accept null, as when
    // Init never ran.
    dtFreeNavMeshQuery(m_Query);
    dtFreeNavMesh(m_Mesh);
}

bool NavMesh::Init(const NavMeshBuilder& builder, int maxTiles, int nodePool)
{
    m_Builder = std::make_unique<NavMeshBuilder>(builder);
    m_NodePool = nodePool;
    const unsigned int tiles = NextPowerOfTwo(static_cast<unsigned int>(std::max(maxTiles, 1)));
    // Tile and polygon numbers share 22 bits of a 32-bit Detour reference, leaving 10 for the salt
    // that makes references to a replaced tile stale. Asking for 100 tiles gives 128, so 7 tile
    // bits and 15 polygon bits, or 32768 polygons a tile. The cap of 14 leaves 8 polygon bits, 256
    // polygons, and holds the mesh to 16384 tiles whatever was asked.
    const unsigned int tileBits = std::min(Log2(tiles), 14u);
    const unsigned int polyBits = 22 - tileBits;
    m_MaxTiles = static_cast<int>(1u << tileBits);
    dtNavMeshParams params;
    std::memset(&params, 0, sizeof params);
    params.orig[0] = builder.Origin().x;
    params.orig[1] = builder.Origin().y;
    params.orig[2] = builder.Origin().z;
    params.tileWidth = builder.Settings().TileWorldSize();
    params.tileHeight = params.tileWidth;
    params.maxTiles = m_MaxTiles;
    params.maxPolys = static_cast<int>(1u << polyBits);
    m_Mesh = dtAllocNavMesh();
    m_Query = dtAllocNavMeshQuery();
    if (!m_Mesh || !m_Query || dtStatusFailed(m_Mesh->init(&params)))
        return false;
    return !dtStatusFailed(m_Query->init(m_Mesh, m_NodePool));
}

bool NavMesh::SetTile(const NavTileData& tile)
{
    if (!m_Mesh)
        return false;
    // addTile refuses a place that is taken, so the old tile goes first. It stays gone even if the
    // new data is then refused.
    if (const dtTileRef old = m_Mesh->getTileRefAt(tile.x, tile.y, 0))
        m_Mesh->removeTile(old, nullptr, nullptr);
    if (tile.bytes.empty())
        return true;
    // Detour releases tile memory with dtFree, so it needs a dtAlloc copy and not the vector's own
    // storage.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.bytes.size()), DT_ALLOC_PERM));
    if (!data)
        return false;
    std::memcpy(data, tile.bytes.data(), tile.bytes.size());
    if (dtStatusFailed(m_Mesh->addTile(data, static_cast<int>(tile.bytes.size()), DT_TILE_FREE_DATA, 0, nullptr)))
    {
        // DT_TILE_FREE_DATA hands the buffer to the mesh only when addTile succeeds; after a
        // failure it still belongs to this method.
        dtFree(data);
        return false;
    }
    return true;
}

bool NavMesh::HasTile(int x, int y) const { return m_Mesh && m_Mesh->getTileAt(x, y, 0) != nullptr; }

int NavMesh::TileCount() const
{
    int count = 0;
    const dtNavMesh* mesh = m_Mesh;
    for (int i = 0; mesh && i < mesh->getMaxTiles(); ++i)
        if (const dtMeshTile* t = mesh->getTile(i); t && t->header)
            ++count;
    return count;
}

int NavMesh::PolygonCount() const
{
    int count = 0;
    const dtNavMesh* mesh = m_Mesh;
    for (int i = 0; mesh && i < mesh->getMaxTiles(); ++i)
        if (const dtMeshTile* t = mesh->getTile(i); t && t->header)
            count += t->header->polyCount;
    return count;
}

std::size_t NavMesh::DataBytes() const
{
    std::size_t bytes = 0;
    const dtNavMesh* mesh = m_Mesh;
    for (int i = 0; mesh && i < mesh->getMaxTiles(); ++i)
        if (const dtMeshTile* t = mesh->getTile(i); t && t->header)
            bytes += static_cast<std::size_t>(t->dataSize);
    return bytes;
}

std::vector<NavTileData> NavMesh::Tiles() const
{
    std::vector<NavTileData> tiles;
    const dtNavMesh* mesh = m_Mesh;
    for (int i = 0; mesh && i < mesh->getMaxTiles(); ++i)
        if (const dtMeshTile* t = mesh->getTile(i); t && t->header)
            tiles.push_back({t->header->x, t->header->y, std::vector<unsigned char>(t->data, t->data + t->dataSize)});
    return tiles;
}

bool NavMesh::SamplePosition(const Vector3& position, float maxDistance, NavMeshHit& hit) const
{
    hit = NavMeshHit{};
    // Written as a negation so that NaN is refused along with negative distances.
    if (!m_Query || !(maxDistance >= 0.f))
        return false;
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(m_Query->findNearestPoly(&position.x, extents, &filter, &ref, nearest)) || !ref)
        return false;
    const Vector3 p(nearest[0], nearest[1], nearest[2]);
    // The search covers a box whose corners lie farther off than maxDistance: with 2 they are
    // about 3.46 away. This test narrows the box to a sphere.
    if (glm::length(p - position) > maxDistance)
        return false;
    hit.position = p;
    hit.distance = glm::length(p - position);
    hit.normal = Vector3(0.f, 1.f, 0.f);
    hit.hit = true;
    return true;
}

// Has no distance test, unlike SamplePosition, so a caller can reach farther up and down than
// sideways, as NavMeshAgent does when it joins the crowd.
bool NavMesh::Nearest(const Vector3& position, const Vector3& halfExtents, NavMeshHit& hit) const
{
    hit = NavMeshHit{};
    if (!m_Query)
        return false;
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(m_Query->findNearestPoly(&position.x, &halfExtents.x, &filter, &ref, nearest)) || !ref)
        return false;
    hit.position = Vector3(nearest[0], nearest[1], nearest[2]);
    hit.distance = glm::length(hit.position - position);
    hit.normal = Vector3(0.f, 1.f, 0.f);
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) const
{
    path = NavMeshPath{};
    if (!m_Query)
        return false;
    const float extents[3] = {kSearchHorizontal, kSearchVertical, kSearchHorizontal};
    dtQueryFilter filter;
    dtPolyRef start = 0, end = 0;
    float startPoint[3], endPoint[3];
    // A reference stays 0 when no polygon is within reach; the path then keeps the Invalid status
    // it was reset to.
    m_Query->findNearestPoly(&from.x, extents, &filter, &start, startPoint);
    m_Query->findNearestPoly(&to.x, extents, &filter, &end, endPoint);
    if (!start || !end)
        return false;
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    const dtStatus status = m_Query->findPath(start, end, startPoint, endPoint, &filter, polys, &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0)
        return false;
    float goal[3] = {endPoint[0], endPoint[1], endPoint[2]};
    const bool reached = polys[count - 1] == end;
    // When the goal cannot be reached, the polygons end short of it. The goal is moved onto the
    // last one, because the straight path has to end inside the corridor it is given.
    if (!reached)
        m_Query->closestPointOnPoly(polys[count - 1], endPoint, goal, nullptr);
    float corners[kMaxCorners * 3];
    int cornerCount = 0;
    if (dtStatusFailed(m_Query->findStraightPath(startPoint, goal, polys, count, corners, nullptr, nullptr,
                                                 &cornerCount, kMaxCorners)))
        return false;
    for (int i = 0; i < cornerCount; ++i)
        path.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    path.status = reached && !dtStatusDetail(status, DT_PARTIAL_RESULT) ? NavMeshPathStatus::Complete
                                                                        : NavMeshPathStatus::Partial;
    return true;
}

bool NavMesh::Raycast(const Vector3& from, const Vector3& to, NavMeshHit& hit) const
{
    hit = NavMeshHit{};
    if (!m_Query)
        return false;
    const float extents[3] = {kSearchHorizontal, kSearchVertical, kSearchHorizontal};
    dtQueryFilter filter;
    dtPolyRef start = 0;
    float startPoint[3];
    m_Query->findNearestPoly(&from.x, extents, &filter, &start, startPoint);
    if (!start)
    {
        // Starting off the mesh counts as blocked at once, with distance 0 and a zero normal.
        hit.position = from;
        hit.hit = true;
        return true;
    }
    float t = 0.f;
    float normal[3] = {0.f, 0.f, 0.f};
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    m_Query->raycast(start, startPoint, &to.x, &filter, &t, normal, polys, &count, kMaxPathPolys);
    const Vector3 a(startPoint[0], startPoint[1], startPoint[2]);
    if (t > 1.f) // FLT_MAX: nothing in the way
    {
        // The end point and the length are filled in without a hit too, measured from the snapped
        // start.
        hit.position = to;
        hit.distance = glm::length(to - a);
        return false;
    }
    // t is a fraction of the way from the snapped start, not from `from`: 0.25 of an 8 unit line
    // puts the hit 2 units along.
    hit.position = a + (to - a) * t;
    hit.distance = glm::length(hit.position - a);
    hit.normal = Vector3(normal[0], normal[1], normal[2]);
    hit.hit = true;
    return true;
}

void NavMesh::Triangles(std::vector<Vector3>& out) const
{
    const dtNavMesh* mesh = m_Mesh;
    for (int i = 0; mesh && i < mesh->getMaxTiles(); ++i)
    {
        const dtMeshTile* tile = mesh->getTile(i);
        if (!tile || !tile->header)
            continue;
        for (int p = 0; p < tile->header->polyCount; ++p)
        {
            const dtPoly& poly = tile->polys[p];
            // Off-mesh connections are stored as polygons too, but have no surface to draw.
            if (poly.getType() != DT_POLYTYPE_GROUND)
                continue;
            const dtPolyDetail& detail = tile->detailMeshes[p];
            for (int j = 0; j < detail.triCount; ++j)
            {
                // Four bytes per triangle: three corner numbers, then edge flags.
                const unsigned char* t = &tile->detailTris[(detail.triBase + j) * 4];
                for (int k = 0; k < 3; ++k)
                {
                    // Corner numbers below vertCount mean the polygon's own vertices; the others
                    // mean extra detail vertices. With 5 vertices, number 3 is the polygon's
                    // fourth and number 7 is the detail vertex at vertBase + 2.
                    const float* v = t[k] < poly.vertCount
                                         ? &tile->verts[poly.verts[t[k]] * 3]
                                         : &tile->detailVerts[(detail.vertBase + t[k] - poly.vertCount) * 3];
                    out.emplace_back(v[0], v[1], v[2]);
                }
            }
        }
    }
}

} // namespace vh::engine
