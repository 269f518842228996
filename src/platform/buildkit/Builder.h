#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <string>

namespace vh::engine
{
class GameObject;
}

namespace vh::platform
{

class BuildManager;
class BuildPart;
class PartSocket;

enum class BuildMode
{
    None = 0,
    Placement = 1,
    Destruction = 2,
    Edition = 3,
};

// The scene's one builder: the mode, the chosen template, the ghost of the part to place and the placed part
// under the view. It aims along its object's forward (the player's camera). Its input comes from the game's
// builder behaviours; it only keeps the preview and the target up to date every frame.
class Builder : public engine::Component
{
public:
    static constexpr float kSnapCone = 0.866f; // cos 30°

    float m_Range = 8.f;
    // Layers the ghost stands on and the aim hits (names of content/layers.json).
    std::string m_GroundLayers = "Default,Terrain,Building";
    bool m_RunsItsOwnUpdate = true;
    // What it aims with (the player's camera); unset: its own object.
    engine::Ref<engine::GameObject> m_Eye;

    void Configure(const engine::Config& config) override;
    void OnDestroy() override;
    void Update() override;

    static Builder* Instance(engine::Scene& scene);

    BuildMode Mode() const { return m_Mode; }
    void ChangeMode(BuildMode mode);

    // By the manager's template name; −1 and nothing selected when unknown.
    int SelectPrefab(const std::string& name);
    bool SelectPrefab(int index);
    int SelectedIndex() const { return m_SelectedIndex; }
    const std::string& SelectedTemplate() const { return m_SelectedTemplate; }

    // Turns the ghost by `steps` of its template's rotation step (negative: about the opposite axis).
    void RotatePreview(float steps);
    // Places the ghost (or, in edition, puts the moved part down). The placed part, or nullptr when the ghost
    // is denied or there is none.
    BuildPart* PlacePrefab();
    bool DestroyPrefab();
    bool EditPrefab();

    BuildPart* Preview() const { return m_Preview.Get(); }
    bool PreviewAllowed() const { return m_Allowed; }
    PartSocket* PreviewSocket() const { return m_Socket.Get(); }
    BuildPart* TargetedPart() const { return m_Target.Get(); }
    float RotationSteps() const { return m_Steps; }

    // Preview pose and target for this frame's view (also what Update does).
    void Refresh();

private:
    BuildManager* Manager() const;
    const engine::Transform& Eye() const;
    void ClearPreview();
    void EnsurePreview();
    void UpdatePreview();
    void UpdateTarget();
    bool CheckAllowed(BuildPart& ghost, const BuildManager& manager, bool snapped, float distance) const;

    BuildMode m_Mode = BuildMode::None;
    int m_SelectedIndex = -1;
    std::string m_SelectedTemplate;
    engine::Ref<BuildPart> m_Preview;
    engine::Ref<BuildPart> m_Editing;
    engine::Vector3 m_EditPosition{0.f};
    engine::Quaternion m_EditRotation{1.f, 0.f, 0.f, 0.f};
    engine::Ref<PartSocket> m_Socket;
    engine::Ref<BuildPart> m_Target;
    float m_Steps = 0.f;
    bool m_Allowed = false;
    std::uint32_t m_GroundMask = 0;
};

} // namespace vh::platform
