/*
 * Replaces the painted trees of a terrain with mineable objects and keeps the two in step by
 * index: element i of m_Original, of m_Trees and of the terrain's own tree list is the same tree.
 * Awake makes them all at once, and two listeners on each tree later hide its painted twin and
 * dress its trunk. The copy in m_Original is taken before anything is felled, so it still holds
 * the real sizes when a trunk needs them or when the terrain is restored at quit.
 */
#include "world/TreeManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Terrain.h"
#include "world/CollisionMeshLibrary.h"
#include "world/IslandGenerator.h"
#include "world/MineableObject.h"
#include "world/TreeCreator.h"

#include <map>

namespace vh
{

void TreeManager::Awake()
{
    engine::Terrain* terrain = GetGameObject().GetComponent<engine::Terrain>();
    if (!terrain)
    {
        engine::Log::Error("TreeManager on '" + GetGameObject().Path() + "' needs a Terrain on the same object");
        return;
    }
    // The painted trees must exist before they are copied.
    if (IslandGenerator* generator = GetGameObject().GetComponent<IslandGenerator>())
        generator->EnsureGenerated();
    m_Terrain = terrain;
    CreateTrees(*terrain);
}

void TreeManager::CreateTrees(engine::Terrain& terrain)
{
    // A second pass would copy already hidden trees into m_Original and make each tree twice.
    if (m_Created)
        return;
    m_Created = true;
    m_Original = terrain.Maps().TreeInstances();
    std::map<int, const TreeCreator*> creators;
    // emplace keeps the first creator found for a prototype; a later one with the same index is
    // ignored.
    for (const TreeCreator* creator : GetGameObject().GetComponentsInChildren<TreeCreator>(true))
        creators.emplace(creator->m_PrototypeIndex, creator);
    engine::Transform* parent = GetTransform().Find(TreesObjectName);
    if (!parent)
    {
        engine::GameObject* trees = GetScene().CreateObject(TreesObjectName, &GetTransform());
        trees->GetTransform().SetPosition(GetTransform().Position());
        parent = &trees->GetTransform();
    }
    // Sized up front so that a painted tree without a mineable object leaves a null entry and the
    // later indices do not shift.
    m_Trees.assign(m_Original.size(), engine::Ref<MineableObject>());
    // The listeners hold a Ref and not `this`: a tree that reports after the manager is gone finds
    // null and does nothing.
    engine::Ref<TreeManager> self(this);
    for (std::size_t i = 0; i < m_Original.size(); ++i)
    {
        auto found = creators.find(m_Original[i].prototypeIndex);
        if (found == creators.end())
            continue;
        engine::GameObject* tree = found->second->CreateTree(terrain, m_Original[i], *parent);
        MineableObject* mineable = tree ? tree->GetComponent<MineableObject>() : nullptr;
        if (!mineable)
            continue;
        const int index = static_cast<int>(i);
        m_Trees[i] = mineable;
        mineable->Destroyed.AddListener([self, index] {
            if (TreeManager* manager = self.Get())
                manager->OnTreeDestroyed(index);
        });
        mineable->DestroyedObjectCreated.AddListener([self, index](engine::GameObject& trunk) {
            if (TreeManager* manager = self.Get())
                manager->DressTrunk(index, trunk);
        });
        ++m_Made;
    }
}

MineableObject* TreeManager::TreeOf(int index) const
{
    // Any index may be asked for; one out of range gives null, as a tree already destroyed does.
    if (index < 0 || index >= static_cast<int>(m_Trees.size()))
        return nullptr;
    MineableObject* tree = m_Trees[static_cast<std::size_t>(index)].Get();
    return tree && !tree->IsDestroyed() ? tree : nullptr;
}

void TreeManager::OnTreeDestroyed(int index)
{
    // Counted before the terrain is checked, so the total stays right even when there is no
    // painted twin to hide.
    ++m_Felled;
    engine::Terrain* terrain = m_Terrain.Get();
    if (!terrain || index >= terrain->Maps().TreeInstanceCount())
        return;
    // A changed copy is written back to the terrain only; m_Original keeps the scale that
    // DressTrunk reads, whichever of the two events comes first.
    engine::TreeInstance hidden = terrain->Maps().TreeInstances()[static_cast<std::size_t>(index)];
    hidden.widthScale = 0.f;
    hidden.heightScale = 0.f;
    terrain->Maps().SetTreeInstance(index, hidden);
}

// The trunk stands in for the painted tree: its mesh, size, turn about the vertical and colour.
void TreeManager::DressTrunk(int index, engine::GameObject& trunk) const
{
    engine::Terrain* terrain = m_Terrain.Get();
    if (!terrain || index >= static_cast<int>(m_Original.size()))
        return;
    const engine::TreeInstance& painted = m_Original[static_cast<std::size_t>(index)];
    const auto& prototypes = terrain->Maps().TreePrototypes();
    if (painted.prototypeIndex < 0 || painted.prototypeIndex >= static_cast<int>(prototypes.size()))
        return;
    const std::string& mesh = prototypes[static_cast<std::size_t>(painted.prototypeIndex)].mesh;
    for (engine::MeshRenderer* renderer : trunk.GetComponentsInChildren<engine::MeshRenderer>(true))
    {
        renderer->SetMesh(mesh);
        renderer->SetColor(painted.color);
    }
    for (engine::MeshCollider* collider : trunk.GetComponentsInChildren<engine::MeshCollider>(true))
        collider->SetMesh(CollisionMeshLibrary::Get(mesh));
    engine::Transform& t = trunk.GetTransform();
    // The painted rotation is in radians and AngleAxis is given degrees: 1.5708 becomes about 90.
    t.SetRotation(engine::Math::AngleAxis(painted.rotation * engine::Math::Rad2Deg, engine::Math::Up()));
    t.SetLocalScale({painted.widthScale, painted.heightScale, painted.widthScale});
}

void TreeManager::OnApplicationQuit()
{
    // Before the trees are made m_Original is empty, and writing it back would wipe the terrain's
    // trees.
    if (engine::Terrain* terrain = m_Terrain.Get(); terrain && m_Created)
        terrain->Maps().SetTreeInstances(m_Original);
}

} // namespace vh
