#pragma once

#include "core/ListenerHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/TerrainMaps.h"

#include <vector>

namespace vh::engine
{
class GameObject;
class Terrain;
class Transform;
} // namespace vh::engine

namespace vh
{

class MineableObject;
class TreeCreator;

// Turns the trees painted on its object's Terrain into mineable trees when it is created: for each painted
// tree, the TreeCreator of its prototype (on the terrain's object or below it) makes a tree under the child
// "Trees". A felled tree's painted twin is given zero scale so that it vanishes, and its trunk takes the
// painted tree's mesh, size, turn and colour. At quit the painted trees are put back as they were. An island
// generator on the same object has made its trees before this runs, whatever the order of the two.
class TreeManager : public engine::Component
{
public:
    static constexpr const char* TreesObjectName = "Trees";

    void Awake() override;
    void OnApplicationQuit() override;

    // The tree made for painted tree `index`, or null (no creator, felled, or a bush left as decoration).
    MineableObject* TreeOf(int index) const;
    int TreesMade() const { return m_Made; }
    // Trees made and felled since.
    int TreesFelled() const { return m_Felled; }
    // The painted trees as they were when the trees were made.
    const std::vector<engine::TreeInstance>& OriginalInstances() const { return m_Original; }

private:
    void CreateTrees(engine::Terrain& terrain);
    void OnTreeDestroyed(int index);
    void DressTrunk(int index, engine::GameObject& trunk) const;

    engine::Ref<engine::Terrain> m_Terrain;
    std::vector<engine::TreeInstance> m_Original;
    std::vector<engine::Ref<MineableObject>> m_Trees;
    int m_Made = 0;
    int m_Felled = 0;
    bool m_Created = false;
};

} // namespace vh
