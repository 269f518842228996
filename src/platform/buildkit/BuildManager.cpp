/*
 * Keeps the placed parts, a grid of their sockets and the links between neighbouring parts, and
 * works out from these which parts stand. Place, Moved and Remove bring all three up to date and
 * then run UpdateStability, which spreads support from grounded parts along the links. FindSocket
 * reads the grid to offer a free socket to a new part. Place and Remove also raise the events that
 * other code listens to.
 */
#include "platform/buildkit/BuildManager.h"

#include "engine/core/Config.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Terrain.h"
#include "platform/buildkit/BuildArea.h"
#include "platform/buildkit/PartSocket.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_set>

namespace vh::platform
{

void BuildManager::Configure(const engine::Config& c)
{
    c.Read("m_Parts", m_Parts);
    c.Read("m_UsePhysics", m_UsePhysics);
    c.Read("m_Support", m_Support);
    c.Read("m_DefaultState", m_DefaultState);
    c.Read("m_AllowedColor", m_AllowedColor);
    c.Read("m_DeniedColor", m_DeniedColor);
    c.Read("m_GroundTolerance", m_GroundTolerance);
    if (m_Support != SupportType::All && m_Support != SupportType::Terrain)
        c.Fail("m_Support", "must be 0 (all) or 1 (terrain)");
    if (int(m_DefaultState) < 0 || int(m_DefaultState) > int(PartState::Placed))
        c.Fail("m_DefaultState", "must be from 0 to 4");
    for (std::size_t i = 0; i < m_Parts.size(); ++i)
    {
        if (!engine::ContentLoader::TemplateFileExists(m_Parts[i]))
            c.Fail("m_Parts", "no template \"" + m_Parts[i] + "\"");
        // Searches only the entries before this one, so the later copy is reported. Unique names
        // give each template a single index in IndexOf.
        if (std::find(m_Parts.begin(), m_Parts.begin() + long(i), m_Parts[i]) != m_Parts.begin() + long(i))
            c.Fail("m_Parts", "\"" + m_Parts[i] + "\" is listed twice");
    }
}

void BuildManager::OnDestroy() { m_Placed.clear(); }

BuildManager* BuildManager::Instance(engine::Scene& scene) { return scene.Singleton<BuildManager>(); }

// An unknown name gives -1, which TemplateAt answers with null.
int BuildManager::IndexOf(const std::string& name) const
{
    const auto it = std::find(m_Parts.begin(), m_Parts.end(), name);
    return it == m_Parts.end() ? -1 : int(it - m_Parts.begin());
}

// The pointer leads into m_Parts, so it holds only while that list is unchanged.
const std::string* BuildManager::TemplateAt(int index) const
{
    return index >= 0 && index < int(m_Parts.size()) ? &m_Parts[std::size_t(index)] : nullptr;
}

// Returns null when the template cannot be instantiated or has no BuildPart. Otherwise the part is
// indexed, linked and judged for stability before the event goes out.
BuildPart* BuildManager::Place(const std::string& templateName, const engine::Vector3& position,
                               const engine::Quaternion& rotation, const engine::Vector3& scale, PartSocket* socket,
                               const std::string& objectName, int appearance)
{
    engine::GameObject* object = engine::ContentLoader::Instantiate(GetScene(), templateName, position, rotation);
    if (!object)
        return nullptr;
    if (!objectName.empty())
        object->SetName(objectName);
    BuildPart* part = object->GetComponent<BuildPart>();
    if (!part)
    {
        engine::Log::Error("Build manager: the template '" + templateName + "' has no BuildPart");
        // The object is already in the scene by now, so it has to be taken out again.
        GetScene().GetEngine().Destroy(object);
        return nullptr;
    }
    Prune();
    // Scaling comes before the sockets are indexed and the ground is tested, since both use world
    // positions that depend on it.
    object->GetTransform().SetLocalScale(scale);
    // A negative appearance leaves the template's own.
    if (appearance >= 0 && appearance != part->m_AppearanceIndex)
        part->ChangeAppearance(appearance);
    part->ChangeState(PartState::Placed);
    // UpdateStability starts from this list, so the part must be in it first.
    m_Placed.emplace_back(part);
    IndexSockets(*part);
    LinkSupport(*part, socket);
    UpdateStability();
    m_Events.RaisePlaced(*part, socket);
    return part;
}

// Takes the part out of the grid, the links and the list, then lets whatever lost its support
// fall. If B rests on grounded A and C on B, removing A leaves both B and C unstable.
void BuildManager::Remove(BuildPart& part)
{
    UnindexSockets(part);
    // Links are held on both sides, so the neighbours' copies have to go or support would still
    // flow through the removed part.
    for (const auto& ref : m_Placed)
        if (BuildPart* other = ref.Get())
            std::erase_if(other->Links, [&](const engine::Ref<BuildPart>& l) { return l.Get() == &part; });
    std::erase_if(m_Placed, [&](const engine::Ref<BuildPart>& r) { return !r || r.Get() == &part; });
    part.ChangeState(PartState::Remove);
    m_Events.RaiseDestroyed(part);
    GetScene().GetEngine().Destroy(&part.GetGameObject());
    UpdateStability();
    if (!m_UsePhysics)
    {
        // Without physics only parts that ask for it fall.
        bool any = false;
        for (const auto& ref : m_Placed)
            any = any || (ref && ref->m_UseConditionalPhysics && !ref->Stable);
        if (!any)
            return;
    }
    // Gathered first, because the loop below erases from m_Placed.
    std::vector<BuildPart*> falling;
    for (const auto& ref : m_Placed)
        if (BuildPart* p = ref.Get(); p && !p->Stable && (m_UsePhysics || p->m_UseConditionalPhysics))
            falling.push_back(p);
    // Stability need not be worked out again afterwards: support crosses every link, so no stable
    // part is linked to one of these.
    for (BuildPart* p : falling)
    {
        UnindexSockets(*p);
        std::erase_if(m_Placed, [&](const engine::Ref<BuildPart>& r) { return !r || r.Get() == p; });
        if (!p->GetGameObject().GetComponent<engine::Rigidbody>())
            p->GetGameObject().AddComponent<engine::Rigidbody>();
        // A falling part is announced as destroyed at once, while its object stays for
        // kFallLifetime to fall.
        m_Events.RaiseDestroyed(*p);
        GetScene().GetEngine().Destroy(&p->GetGameObject(), kFallLifetime);
    }
}

// Detaches the part from its old neighbours and links it again as if newly placed, but raises no
// event. Parts that lose their support here are marked unstable; Remove is what makes them fall.
void BuildManager::Moved(BuildPart& part, PartSocket* socket)
{
    UnindexSockets(part);
    for (const auto& ref : m_Placed)
        if (BuildPart* other = ref.Get())
            std::erase_if(other->Links, [&](const engine::Ref<BuildPart>& l) { return l.Get() == &part; });
    part.Links.clear();
    // The old socket is freed only if it still names this part, so another occupant is left alone.
    if (PartSocket* old = part.PlacedOn.Get(); old && old->Occupant.Get() == &part)
        old->Occupant = {};
    part.PlacedOn = {};
    IndexSockets(part);
    LinkSupport(part, socket);
    UpdateStability();
}

std::vector<BuildPart*> BuildManager::LiveParts() const
{
    std::vector<BuildPart*> out;
    out.reserve(m_Placed.size());
    for (const auto& ref : m_Placed)
        if (BuildPart* p = ref.Get(); p && !p->GetGameObject().IsDestroying())
            out.push_back(p);
    return out;
}

// Packs the x cell into the upper 32 bits and the z cell into the lower; height plays no part. The
// mask keeps the sign bits of a negative z out of the x half: cell (1, -1) becomes 0x1FFFFFFFF.
// Rounding down puts -0.5 cells in cell -1, not 0.
BuildManager::CellKey BuildManager::KeyOf(const engine::Vector3& p)
{
    const auto ix = std::int64_t(std::floor(p.x / kSocketCell));
    const auto iz = std::int64_t(std::floor(p.z / kSocketCell));
    return (ix << 32) ^ (iz & 0xFFFFFFFF);
}

void BuildManager::IndexSockets(BuildPart& part)
{
    for (PartSocket* socket : part.Sockets())
        m_Sockets[KeyOf(socket->GetTransform().Position())].emplace_back(socket);
}

void BuildManager::UnindexSockets(BuildPart& part)
{
    for (PartSocket* socket : part.Sockets())
    {
        auto it = m_Sockets.find(KeyOf(socket->GetTransform().Position()));
        if (it == m_Sockets.end())
            continue;
        // Sweeps out dead references in the same cell as well.
        std::erase_if(it->second, [&](const engine::Ref<PartSocket>& s) { return !s || s.Get() == socket; });
        // Empty cells are dropped so that the map does not grow as parts come and go.
        if (it->second.empty())
            m_Sockets.erase(it);
        // Occupant and PlacedOn mirror each other, so both sides are cleared together.
        if (BuildPart* occupant = socket->Occupant.Get())
            occupant->PlacedOn = {};
        socket->Occupant = {};
    }
}

// Finds the nearest free socket that fits the part, within the range and within a cone around the
// direction; null if there is none. Sockets of `ignore` are passed over.
PartSocket* BuildManager::FindSocket(const std::string& partName, const engine::Vector3& origin,
                                     const engine::Vector3& direction, float range, float cosAngle,
                                     const BuildPart* ignore) const
{
    PartSocket* best = nullptr;
    // Starts at the squared range and shrinks with each hit, so one comparison serves as range
    // limit and nearest test.
    float bestDistance = range * range;
    // Rounded up to whole cells: a range of 2.5 cells gives 3, so 7 by 7 cells are searched.
    const int reach = int(std::ceil(range / kSocketCell));
    const auto cx = std::int64_t(std::floor(origin.x / kSocketCell));
    const auto cz = std::int64_t(std::floor(origin.z / kSocketCell));
    for (std::int64_t x = cx - reach; x <= cx + reach; ++x)
        for (std::int64_t z = cz - reach; z <= cz + reach; ++z)
        {
            // Must pack the cell exactly as KeyOf does, or lookups would miss.
            const auto it = m_Sockets.find((x << 32) ^ (z & 0xFFFFFFFF));
            if (it == m_Sockets.end())
                continue;
            for (const auto& ref : it->second)
            {
                PartSocket* socket = ref.Get();
                if (!socket || socket->Occupied() || !socket->Fits(partName))
                    continue;
                if (ignore && socket->Owner() == ignore)
                    continue;
                const engine::Vector3 to = socket->GetTransform().Position() - origin;
                const float d2 = glm::dot(to, to);
                // A socket within 0.0001 of the origin has no usable direction and is left out.
                if (d2 >= bestDistance || d2 < 1e-8f)
                    continue;
                // The cosine test with both lengths multiplied over, so the direction need not
                // have length 1. A cosAngle of 0.5 admits sockets up to 60 degrees off.
                if (glm::dot(to, direction) < cosAngle * std::sqrt(d2) * glm::length(direction))
                    continue;
                bestDistance = d2;
                best = socket;
            }
        }
    return best;
}

bool BuildManager::IsGrounded(const BuildPart& part) const
{
    const engine::Vector3 centre = part.WorldBoundsCenter();
    const engine::Vector3 half = part.WorldHalfExtents();
    const float bottom = centre.y - half.y;
    // Only the height under the centre counts, and a bottom sunk below the surface gives a
    // negative gap, which passes.
    if (const engine::Terrain* terrain = engine::Terrain::Active(); terrain && terrain->Contains(centre))
        return bottom - terrain->SampleHeight(centre) <= m_GroundTolerance;
    const std::uint32_t mask = engine::Layers::GetMask({"Terrain"});
    // The ray starts 0.1 above the bottom so that a part resting on the ground does not start at
    // or under it. The extra 0.1 of length makes up for that: a tolerance of 0.2 gives a ray of
    // 0.3.
    return engine::Physics::Raycast(engine::Vector3(centre.x, bottom + 0.1f, centre.z), engine::Math::Down(),
                                    m_GroundTolerance + 0.1f, mask, engine::QueryTriggerInteraction::Ignore);
}

void BuildManager::LinkSupport(BuildPart& part, PartSocket* socket)
{
    // Tested even without a socket, since a part standing free has only the ground to hold it.
    part.Grounded = IsGrounded(part);
    if (!socket)
        return;
    socket->Occupant = engine::Ref<BuildPart>(&part);
    part.PlacedOn = engine::Ref<PartSocket>(socket);
    // Linked both ways, so support can pass in either direction; a part on its own socket gets no
    // link to itself.
    if (BuildPart* owner = socket->Owner(); owner && owner != &part)
    {
        part.Links.emplace_back(owner);
        owner->Links.emplace_back(&part);
    }
}

// A breadth-first walk from the grounded parts. With A grounded and linked to B, and B to C, the
// queue takes A, then B, then C; an ungrounded D without links stays unstable.
void BuildManager::UpdateStability()
{
    std::deque<BuildPart*> open;
    for (const auto& ref : m_Placed)
        if (BuildPart* p = ref.Get())
        {
            p->Stable = p->Grounded;
            if (p->Grounded)
                open.push_back(p);
        }
    while (!open.empty())
    {
        BuildPart* p = open.front();
        open.pop_front();
        for (const auto& link : p->Links)
            if (BuildPart* q = link.Get(); q && !q->Stable)
            {
                // Marked when queued, so each part enters the queue once and rings of links come
                // to an end.
                q->Stable = true;
                open.push_back(q);
            }
    }
}

// Gives the result of the last UpdateStability; nothing is tested again here.
bool BuildManager::IsStable(const BuildPart& part) const { return part.Stable; }

bool BuildManager::PlacementAllowedAt(const engine::Vector3& point) const
{
    // One refusing area is enough. An area that allows placement is passed over, so it does not
    // lift the refusal of another that overlaps it.
    for (const auto& ref : m_Areas)
        if (const BuildArea* area = ref.Get(); area && area->Contains(point) && !area->m_AllowPlacement)
            return false;
    return true;
}

void BuildManager::AddArea(BuildArea& area) { m_Areas.emplace_back(&area); }

void BuildManager::RemoveArea(BuildArea& area)
{
    std::erase_if(m_Areas, [&](const engine::Ref<BuildArea>& r) { return !r || r.Get() == &area; });
}

// Drops parts whose objects went away without passing through Remove.
void BuildManager::Prune()
{
    std::erase_if(m_Placed, [](const engine::Ref<BuildPart>& r) { return !r; });
}

} // namespace vh::platform
