#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <string>

namespace vh::engine
{
class GameObject;
class Terrain;
class Transform;
struct TreeInstance;
} // namespace vh::engine

namespace vh
{

// Makes the mineable trees of one terrain tree prototype for the terrain's TreeManager.
class TreeCreator : public engine::Component
{
public:
    int m_PrototypeIndex = 0;
    // The template of one tree (content/templates/<name>.json).
    std::string m_TreeTemplate;
    // Metres added to where the painted tree stands.
    engine::Vector3 m_PositionOffset{0.f};
    // Euler angles in degrees: the rotation every tree of the prototype is made with.
    engine::Vector3 m_RotationOffset{0.f};

    void Configure(const engine::Config& config) override;

    // Where the tree of `instance` stands: the terrain's corner + its normalised position × the terrain's
    // size + m_PositionOffset.
    engine::Vector3 TreePosition(const engine::Terrain& terrain, const engine::TreeInstance& instance) const;
    // A copy of the template there, under `parent`; nullptr without a template (logged once, naming the
    // prototype).
    engine::GameObject* CreateTree(const engine::Terrain& terrain, const engine::TreeInstance& instance,
                                   engine::Transform& parent) const;

private:
    mutable bool m_Reported = false;
};

} // namespace vh
