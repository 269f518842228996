/*
 * Gathers a frame's instances into batches and puts the batches in drawing order. A frame goes
 * Reset, then Batch for what is to be drawn, with instances appended to the returned list, then
 * Finish. The index maps a key to a position in the frame's batches, so it must be renewed
 * whenever those move.
 */
#include "engine/render/FrameData.h"

#include <algorithm>

namespace vh::engine
{

namespace
{
// Mesh ids are small counters: the material and the shadow flags fit in the low bits.
std::uint64_t KeyOf(const Mesh& mesh, MaterialKind material, bool castShadows, bool receiveShadows)
{
    // Bit 0 is casting, bit 1 not receiving, the material starts at bit 2 and the mesh id at bit
    // 8, so a material value must stay below 64. Mesh 5 with material value 1, casting and not
    // receiving, gives 1280 + 4 + 2 + 1 = 1287.
    return (mesh.Id() << 8) | (static_cast<std::uint64_t>(material) << 2) | (receiveShadows ? 0u : 2u) |
           (castShadows ? 1u : 0u);
}
} // namespace

bool ViewData::UnderWater(const Bounds& box) const
{
    if (!waterOccludes)
        return false;
    const Vector3 lo = box.Min(), hi = box.Max();
    // The box's top must be strictly below the level; waterMin.y and waterMax.y hold world z.
    return hi.y < waterLevel && lo.x >= waterMin.x && hi.x <= waterMax.x && lo.z >= waterMin.y && hi.z <= waterMax.y;
}

std::size_t FrameData::InstanceCount() const
{
    std::size_t n = 0;
    for (const DrawBatch& b : batches)
        n += b.instances.size();
    return n;
}

void BatchCollector::Reset()
{
    for (DrawBatch& b : m_Frame.batches)
        b.instances.clear();
}

std::vector<InstanceData>& BatchCollector::Batch(const std::shared_ptr<const Mesh>& mesh, MaterialKind material,
                                                 bool castShadows, int order, float distance)
{
    BatchKind kind;
    kind.material = material;
    kind.castShadows = castShadows;
    kind.order = order;
    kind.pass = material == MaterialKind::Water     ? RenderPass::Water
                : material == MaterialKind::Blended ? RenderPass::Blended
                                                    : RenderPass::Objects;
    return Batch(mesh, kind, distance);
}

std::vector<InstanceData>& BatchCollector::Batch(const std::shared_ptr<const Mesh>& mesh, const BatchKind& kind,
                                                 float distance)
{
    const std::uint64_t key = KeyOf(*mesh, kind.material, kind.castShadows, kind.receiveShadows);
    auto it = m_Index.find(key);
    if (it != m_Index.end() && it->second < m_Frame.batches.size() && m_Frame.batches[it->second].mesh == mesh)
    {
        DrawBatch& found = m_Frame.batches[it->second];
        // An empty list still carries last frame's distance, so the first request replaces it and
        // later ones can only lower it: 5 left over, then 20 and 12, ends at 12.
        if (found.instances.empty() || distance < found.distance)
            found.distance = distance;
        return found.instances;
    }
    DrawBatch b;
    b.mesh = mesh;
    b.material = kind.material;
    b.castShadows = kind.castShadows;
    b.receiveShadows = kind.receiveShadows;
    b.order = kind.order;
    b.pass = kind.pass;
    b.distance = distance;
    m_Frame.batches.push_back(std::move(b));
    m_Index[key] = m_Frame.batches.size() - 1;
    return m_Frame.batches.back().instances;
}

void BatchCollector::Finish()
{
    auto& batches = m_Frame.batches;
    std::erase_if(batches, [](const DrawBatch& b) { return b.instances.empty(); });
    std::stable_sort(batches.begin(), batches.end(), [](const DrawBatch& a, const DrawBatch& b) {
        if (a.order != b.order)
            return a.order < b.order;
        if (a.pass != b.pass)
            return a.pass < b.pass;
        return a.distance < b.distance;
    });
    // Erasing and sorting moved the batches, so their positions are worked out again; lists handed
    // out by Batch must not be used after this.
    m_Index.clear();
    for (std::size_t i = 0; i < batches.size(); ++i)
        m_Index[KeyOf(*batches[i].mesh, batches[i].material, batches[i].castShadows, batches[i].receiveShadows)] = i;
}

} // namespace vh::engine
