/*
 * Fills a scene with static colliders by code alone, so no content files are read. The ground
 * comes first, because each of the later objects takes its height from the finished terrain. The
 * caller's generator decides the layout: within one build, an equal seed and size give the same
 * island.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"

#include <cmath>
#include <memory>
#include <random>

namespace vh::bench
{

// An island the size of the game's for the physics-heavy benchmarks: rolling terrain `size` metres on a side,
// centred on the origin, and 10,000 static trees, rocks and boulders on it, placed by `random`.
inline engine::TerrainCollider* BuildStaticIsland(engine::Scene& scene, std::mt19937& random, float size)
{
    using namespace engine;
    auto data = std::make_shared<TerrainData>();
    data->resolution = 257;
    data->size = {size, 30.f, size};
    data->heights.resize(257u * 257u);
    // Rows run along z: the sample at x = 3, z = 2 lands at index 2 * 257 + 3 = 517. The waves
    // keep the values between 0.2 and 0.4.
    for (int z = 0; z < 257; ++z)
        for (int x = 0; x < 257; ++x)
            data->heights[static_cast<std::size_t>(z * 257 + x)] =
                0.3f + 0.1f * std::sin(static_cast<float>(x) * 0.07f) * std::cos(static_cast<float>(z) * 0.05f);
    GameObject* ground = scene.CreateObject("Terrain");
    // For a size of 1000 the terrain's corner goes to -500 on x and z.
    ground->GetTransform().SetPosition({-size / 2, 0.f, -size / 2});
    auto* terrain = ground->AddComponent<TerrainCollider>();
    terrain->SetTerrainData(data);

    // Keeps objects 5 m inside the edge: a size of 1000 gives -495 to 495. The size must not be
    // below 10, or the range turns around.
    std::uniform_real_distribution<float> along(-size / 2 + 5.f, size / 2 - 5.f);
    for (int i = 0; i < 10000; ++i)
    {
        GameObject* go = scene.CreateObject("Static");
        Vector3 p(along(random), 0.f, along(random));
        p.y = terrain->SampleHeight(p);
        go->GetTransform().SetPosition(p);
        // The shapes take turns, which gives 3334 capsules, 3333 spheres and 3333 boxes.
        switch (i % 3)
        {
        case 0:
        {
            auto* trunk = go->AddComponent<CapsuleCollider>();
            trunk->m_Radius = 0.4f;
            trunk->m_Height = 8.f;
            // Half the height of 8, so the trunk stands on the ground instead of being sunk
            // halfway into it.
            trunk->m_Center = {0.f, 4.f, 0.f};
            trunk->Refresh();
            break;
        }
        case 1:
            go->AddComponent<SphereCollider>()->m_Radius = 1.2f;
            go->GetComponent<SphereCollider>()->Refresh();
            break;
        default:
            go->AddComponent<BoxCollider>()->SetSize({2.f, 1.5f, 3.f});
            break;
        }
    }
    return terrain;
}

} // namespace vh::bench
