/*
 * Turns baked navigation tiles into one block of bytes and back, and keeps that block on disk.
 * Write serialises the contents into a temporary file and renames it; Read loads the whole file
 * and hands it to Parse. Parse goes front to back: header, expected key, checksum over what
 * follows the header, then the tiles, which must pass ValidTile before they are copied out.
 * Serialise and Parse have to agree on the order and width of the fields, so a change of layout
 * needs both and a new kFormat.
 */
#include "engine/navigation/NavMeshCache.h"

#include "engine/navigation/NavMeshGeometry.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace vh::engine
{
namespace
{
constexpr char kMagic[8] = {'V', 'H', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::size_t kMaxTilesInFile = 1u << 16;

// Walks forward through bytes it does not own, so they must outlive it. Skip does not check its
// argument: callers compare Left first, because m_At passing m_Size would make the subtractions
// here wrap around.
class Reader
{
public:
    Reader(const unsigned char* bytes, std::size_t size) : m_Bytes(bytes), m_Size(size) {}
    template <class T>
    bool Get(T& value)
    {
        if (m_Size - m_At < sizeof(T))
            return false;
        std::memcpy(&value, m_Bytes + m_At, sizeof(T));
        m_At += sizeof(T);
        return true;
    }
    std::size_t Left() const { return m_Size - m_At; }
    const unsigned char* Here() const { return m_Bytes + m_At; }
    void Skip(std::size_t n) { m_At += n; }

private:
    const unsigned char* m_Bytes;
    std::size_t m_Size;
    std::size_t m_At = 0;
};

// Appends the raw bytes in the machine's own byte order. The width comes from the type, which is
// why Serialise casts its int fields to the fixed-width types Parse reads.
template <class T>
void Put(std::vector<unsigned char>& out, const T& value)
{
    const auto* p = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), p, p + sizeof(T));
}

bool Finite(const float* v, int count)
{
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}
} // namespace

// Checks in order of dependence: header, counts, total size, then the indices inside the arrays.
// Detour follows those indices as they stand, and the later steps here rely on the earlier ones
// having passed.
bool NavMeshCache::ValidTile(const unsigned char* bytes, std::size_t size, int x, int y)
{
    if (size < sizeof(dtMeshHeader) || size > (1u << 30))
        return false;
    dtMeshHeader h;
    std::memcpy(&h, bytes, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION || h.x != x || h.y != y || h.layer != 0)
        return false;
    const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    for (int c : counts)
        if (c < 0 || c > (1 << 20))
            return false;
    // One detail mesh per polygon is required because the loop below indexes both arrays with the
    // same i.
    if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount || h.detailMeshCount != h.polyCount ||
        (h.bvNodeCount != 0 && h.bvNodeCount > h.polyCount * 2) || h.polyCount == 0)
        return false;
    // The sections lie one after another, padded to 4 bytes: 4 vertices take 4 * 3 * 4 = 48 bytes,
    // 2 detail triangles take 8. The exact match with size is what keeps the pointers below inside
    // the copy.
    const std::size_t expected =
        std::size_t(dtAlign4(sizeof(dtMeshHeader))) + dtAlign4(int(sizeof(float)) * 3 * h.vertCount) +
        dtAlign4(int(sizeof(dtPoly)) * h.polyCount) + dtAlign4(int(sizeof(dtLink)) * h.maxLinkCount) +
        dtAlign4(int(sizeof(dtPolyDetail)) * h.detailMeshCount) + dtAlign4(int(sizeof(float)) * 3 * h.detailVertCount) +
        dtAlign4(4 * h.detailTriCount) + dtAlign4(int(sizeof(dtBVNode)) * h.bvNodeCount);
    if (expected != size)
        return false;
    // The same layout addTile walks, on an aligned copy.
    std::vector<unsigned char> copy(bytes, bytes + size);
    unsigned char* d = copy.data() + dtAlign4(sizeof(dtMeshHeader));
    const auto* verts = reinterpret_cast<const float*>(d);
    d += dtAlign4(int(sizeof(float)) * 3 * h.vertCount);
    const auto* polys = reinterpret_cast<const dtPoly*>(d);
    d += dtAlign4(int(sizeof(dtPoly)) * h.polyCount);
    d += dtAlign4(int(sizeof(dtLink)) * h.maxLinkCount);
    const auto* details = reinterpret_cast<const dtPolyDetail*>(d);
    d += dtAlign4(int(sizeof(dtPolyDetail)) * h.detailMeshCount);
    const auto* detailVerts = reinterpret_cast<const float*>(d);
    d += dtAlign4(int(sizeof(float)) * 3 * h.detailVertCount);
    const unsigned char* detailTris = d;
    d += dtAlign4(4 * h.detailTriCount);
    const auto* nodes = reinterpret_cast<const dtBVNode*>(d);
    if (!Finite(verts, 3 * h.vertCount) || !Finite(detailVerts, 3 * h.detailVertCount) || !Finite(h.bmin, 3) ||
        !Finite(h.bmax, 3))
        return false;
    for (int i = 0; i < h.polyCount; ++i)
    {
        const dtPoly& p = polys[i];
        if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON || p.getType() != DT_POLYTYPE_GROUND)
            return false;
        for (int j = 0; j < p.vertCount; ++j)
        {
            if (p.verts[j] >= h.vertCount)
                return false;
            // A neighbour is stored as its polygon index plus one: 0 is none and 5 is polygon 4.
            // With DT_EXT_LINK set it marks an edge on the tile's border instead.
            const unsigned short nei = p.neis[j];
            if (nei != 0 && !(nei & DT_EXT_LINK) && nei - 1 >= h.polyCount)
                return false;
        }
        const dtPolyDetail& dm = details[i];
        if (std::size_t(dm.vertBase) + dm.vertCount > std::size_t(h.detailVertCount) ||
            std::size_t(dm.triBase) + dm.triCount > std::size_t(h.detailTriCount))
            return false;
        // The first three of a triangle's four bytes are corners, counted through the polygon's
        // own vertices and then its extra detail vertices. With 4 and 2 of them, 0 to 5 are valid.
        for (int t = 0; t < dm.triCount; ++t)
            for (int k = 0; k < 3; ++k)
                if (detailTris[(std::size_t(dm.triBase) + t) * 4 + k] >= p.vertCount + dm.vertCount)
                    return false;
    }
    for (int i = 0; i < h.bvNodeCount; ++i)
    {
        // A leaf holds a polygon index; a negative value is the distance to jump when the subtree
        // is skipped. Node 3 with -4 jumps to 7, which may equal bvNodeCount, the end of the walk,
        // but not pass it.
        const int index = nodes[i].i;
        if (index >= 0 ? index >= h.polyCount : i - index > h.bvNodeCount)
            return false;
    }
    return true;
}

// After a failure `out` may already hold the header fields and the tiles read so far, so the
// returned text must be looked at before the contents are used.
std::string NavMeshCache::Parse(const unsigned char* bytes, std::size_t size, std::uint64_t expectedKey, Contents& out,
                                bool checkSum)
{
    out = Contents{};
    Reader r(bytes, size);
    char magic[8];
    std::uint32_t format = 0;
    std::uint64_t key = 0, checksum = 0;
    std::int32_t maxTiles = 0, tileCount = 0;
    float header[4];
    for (char& c : magic)
        if (!r.Get(c))
            return "it is cut short";
    if (std::memcmp(magic, kMagic, sizeof magic) != 0)
        return "it is not a navigation cache";
    if (!r.Get(format) || !r.Get(key) || !r.Get(header[0]) || !r.Get(header[1]) || !r.Get(header[2]) ||
        !r.Get(header[3]) || !r.Get(maxTiles) || !r.Get(tileCount) || !r.Get(checksum))
        return "it is cut short";
    if (format != kFormat)
        return "it has another format";
    // Compared before the checksum, so a file from another bake is reported as that, without
    // hashing its tiles.
    if (key != expectedKey)
        return "it was baked from other inputs";
    if (checkSum && NavHash(r.Here(), r.Left(), 0) != checksum)
        return "it is damaged";
    if (!Finite(header, 4) || !(header[3] > 0.f) || maxTiles <= 0 || maxTiles > (1 << 22) || tileCount < 0 ||
        std::size_t(tileCount) > kMaxTilesInFile)
        return "its header is damaged";
    out.key = key;
    out.origin = Vector3(header[0], header[1], header[2]);
    out.tileWorldSize = header[3];
    out.maxTiles = maxTiles;
    for (std::int32_t i = 0; i < tileCount; ++i)
    {
        NavTileData tile;
        std::uint32_t bytesInTile = 0;
        // The length is held against Left here because ValidTile, assign and Skip cannot tell
        // where the block ends.
        if (!r.Get(tile.x) || !r.Get(tile.y) || !r.Get(bytesInTile) || r.Left() < bytesInTile)
            return "it is cut short";
        if (!ValidTile(r.Here(), bytesInTile, tile.x, tile.y))
            return "a tile is damaged";
        tile.bytes.assign(r.Here(), r.Here() + bytesInTile);
        r.Skip(bytesInTile);
        out.tiles.push_back(std::move(tile));
    }
    if (r.Left() != 0)
        return "it has bytes after its tiles";
    return {};
}

std::string NavMeshCache::Read(const std::string& path, std::uint64_t expectedKey, Contents& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "there is none";
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Parse(bytes.data(), bytes.size(), expectedKey, out);
}

// The body is built first since the header carries its checksum. The header takes 8 + 4 + 8 + 16 +
// 4 + 4 + 8 = 52 bytes, and a tile of 500 bytes adds 12 + 500.
std::vector<unsigned char> NavMeshCache::Serialise(const Contents& c)
{
    std::vector<unsigned char> body;
    for (const NavTileData& t : c.tiles)
    {
        Put(body, std::int32_t(t.x));
        Put(body, std::int32_t(t.y));
        Put(body, std::uint32_t(t.bytes.size()));
        body.insert(body.end(), t.bytes.begin(), t.bytes.end());
    }
    std::vector<unsigned char> out(kMagic, kMagic + sizeof kMagic);
    Put(out, kFormat);
    Put(out, c.key);
    Put(out, c.origin.x);
    Put(out, c.origin.y);
    Put(out, c.origin.z);
    Put(out, c.tileWorldSize);
    Put(out, std::int32_t(c.maxTiles));
    Put(out, std::int32_t(c.tiles.size()));
    Put(out, NavHash(body.data(), body.size(), 0));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

bool NavMeshCache::Write(const std::string& path, const Contents& contents, std::string& error)
{
    std::error_code ec;
    // An error here is not looked at: without the directory, opening the temporary file fails and
    // is reported below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const std::vector<unsigned char> bytes = Serialise(contents);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Flushed before the test so that a full disk shows in the stream's state. The end of the
        // block then closes the file ahead of the rename.
        out.flush();
        if (!out)
        {
            error = "could not write '" + temporary + "'";
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec)
    {
        // The message is taken before remove, which overwrites ec.
        error = "could not rename '" + temporary + "': " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

} // namespace vh::engine
