#pragma once

#include <algorithm>
#include <vector>

namespace vh::engine
{

class Engine;
class MeshRenderer;
class Camera;
class Light;
class Terrain;
class ParticleSystem;

// The enabled renderers, cameras, lights, terrains and particle systems of one engine, kept by the components
// themselves (added when enabled, removed when disabled) so a frame never has to search the scene for them.
class RenderRegistry
{
public:
    static RenderRegistry& Of(Engine& engine);
    // nullptr when nothing of this engine has registered.
    static RenderRegistry* Find(const Engine& engine);

    template <class T>
    static void Add(Engine& engine, T* item)
    {
        auto& list = Of(engine).ListOf(item);
        if (std::find(list.begin(), list.end(), item) == list.end())
            list.push_back(item);
    }
    template <class T>
    static void Remove(Engine& engine, T* item)
    {
        RenderRegistry* r = Find(engine);
        if (!r)
            return;
        auto& list = r->ListOf(item);
        std::erase(list, item);
        if (r->Empty())
            Release(engine);
    }

    std::vector<MeshRenderer*> renderers;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<Terrain*> terrains;
    std::vector<ParticleSystem*> particles;

private:
    static void Release(const Engine& engine);
    bool Empty() const
    {
        return renderers.empty() && cameras.empty() && lights.empty() && terrains.empty() && particles.empty();
    }
    std::vector<MeshRenderer*>& ListOf(MeshRenderer*) { return renderers; }
    std::vector<Camera*>& ListOf(Camera*) { return cameras; }
    std::vector<Light*>& ListOf(Light*) { return lights; }
    std::vector<Terrain*>& ListOf(Terrain*) { return terrains; }
    std::vector<ParticleSystem*>& ListOf(ParticleSystem*) { return particles; }
};

} // namespace vh::engine
