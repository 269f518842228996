/*
 * Turns a painted terrain tree into a real object: the painted position is scaled to the terrain,
 * and the template is instantiated there under the caller's parent. Configure fails on a template
 * name that does not exist but lets an empty one through, so CreateTree has to cope with that case
 * itself.
 */
#include "world/TreeCreator.h"

#include "engine/core/Config.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Terrain.h"

namespace vh
{

void TreeCreator::Configure(const engine::Config& c)
{
    c.Read("m_PrototypeIndex", m_PrototypeIndex);
    c.Read("m_TreeTemplate", m_TreeTemplate);
    c.Read("m_PositionOffset", m_PositionOffset);
    c.Read("m_RotationOffset", m_RotationOffset);
    if (!m_TreeTemplate.empty() && !engine::ContentLoader::TemplateExists(m_TreeTemplate))
        c.Fail("m_TreeTemplate", "no template \"" + m_TreeTemplate + "\"");
}

engine::Vector3 TreeCreator::TreePosition(const engine::Terrain& terrain, const engine::TreeInstance& instance) const
{
    // Component by component: a corner at x 100, a size of 2000, a normalised 0.25 and an offset
    // of 1 give 601.
    return terrain.GetTransform().Position() + instance.position * terrain.Maps().Size() + m_PositionOffset;
}

engine::GameObject* TreeCreator::CreateTree(const engine::Terrain& terrain, const engine::TreeInstance& instance,
                                            engine::Transform& parent) const
{
    if (m_TreeTemplate.empty())
    {
        // One message per creator, not one per painted tree.
        if (!m_Reported)
            engine::Log::Error("The TreeCreator of tree prototype " + std::to_string(m_PrototypeIndex) +
                               " has no tree template; its trees are not made");
        m_Reported = true;
        return nullptr;
    }
    return engine::ContentLoader::Instantiate(GetScene(), m_TreeTemplate, TreePosition(terrain, instance),
                                              engine::Math::Euler(m_RotationOffset), &parent);
}

} // namespace vh
