#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "platform/buildkit/BuildKitEvents.h"
#include "platform/buildkit/BuildPart.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vh::platform
{

class BuildArea;
class PartSocket;

enum class SupportType
{
    All = 0,
    Terrain = 1,
};

// The scene's one manager of the kit: the part templates (content templates whose BuildPart carries the
// same Name), the placed parts, an index of their free sockets by cell, the build areas, and the events.
class BuildManager : public engine::Component
{
public:
    static constexpr float kSocketCell = 4.f;
    static constexpr float kFallLifetime = 5.f;

    std::vector<std::string> m_Parts;
    bool m_UsePhysics = false;
    SupportType m_Support = SupportType::All;
    PartState m_DefaultState = PartState::Placed;
    engine::Color m_AllowedColor{0.f, 1.f, 0.f, 0.45f};
    engine::Color m_DeniedColor{1.f, 0.f, 0.f, 0.45f};
    // How far below a part's box the ground may be for it to stand on it.
    float m_GroundTolerance = 0.3f;

    void Configure(const engine::Config& config) override;
    void OnDestroy() override;

    // The manager of the current scene, or nullptr.
    static BuildManager* Instance(engine::Scene& scene);

    BuildKitEvents& Events() { return m_Events; }

    int IndexOf(const std::string& name) const;
    const std::string* TemplateAt(int index) const;

    // Makes a part of `templateName` at that pose, placed: registered, its sockets indexed, its support
    // worked out, and the placed event raised (the storage loader's placements too, while Restoring()).
    BuildPart* Place(const std::string& templateName, const engine::Vector3& position,
                     const engine::Quaternion& rotation, const engine::Vector3& scale, PartSocket* socket,
                     const std::string& objectName = {}, int appearance = -1);
    // Takes the part out: its sockets freed, the destroyed event raised, support worked out again (parts left
    // unsupported fall under physics), the object destroyed at the end of the frame.
    void Remove(BuildPart& part);
    // A placed part moved in edition: its sockets re-indexed and its support worked out again.
    void Moved(BuildPart& part, PartSocket* socket);

    const std::vector<engine::Ref<BuildPart>>& PlacedParts() const { return m_Placed; }
    std::vector<BuildPart*> LiveParts() const;

    // The nearest free socket fitting `partName` within `range` of `origin` and inside the cone of
    // `cosAngle` around `direction`; nullptr when none.
    PartSocket* FindSocket(const std::string& partName, const engine::Vector3& origin, const engine::Vector3& direction,
                           float range, float cosAngle, const BuildPart* ignore = nullptr) const;

    bool IsStable(const BuildPart& part) const;
    // Whether the ground (terrain) is right under the part's box.
    bool IsGrounded(const BuildPart& part) const;
    bool PlacementAllowedAt(const engine::Vector3& point) const;

    void AddArea(BuildArea& area);
    void RemoveArea(BuildArea& area);

    bool Restoring() const { return m_Restoring; }
    void SetRestoring(bool restoring) { m_Restoring = restoring; }

private:
    using CellKey = std::int64_t;
    static CellKey KeyOf(const engine::Vector3& p);
    void IndexSockets(BuildPart& part);
    void UnindexSockets(BuildPart& part);
    void LinkSupport(BuildPart& part, PartSocket* socket);
    void UpdateStability();
    void Prune();

    BuildKitEvents m_Events;
    std::vector<engine::Ref<BuildPart>> m_Placed;
    std::unordered_map<CellKey, std::vector<engine::Ref<PartSocket>>> m_Sockets;
    std::vector<engine::Ref<BuildArea>> m_Areas;
    bool m_Restoring = false;
};

} // namespace vh::platform
