/*
 * Keeps an object's whole tree across scene loads and records the keeper in a static reference. A
 * later one waking in the same engine destroys its own object instead.
 */
#include "world/DontDestroy.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace vh
{

engine::Ref<DontDestroy>& DontDestroy::Kept()
{
    static engine::Ref<DontDestroy> instance;
    return instance;
}

DontDestroy* DontDestroy::Instance() { return Kept().Get(); }

void DontDestroy::Awake()
{
    engine::Engine& engine = GetScene().GetEngine();
    // A keeper that belongs to another engine does not count; this one takes its place.
    if (DontDestroy* kept = Instance(); kept && kept != this && &kept->GetScene().GetEngine() == &engine)
    {
        engine.Destroy(&GetGameObject());
        return;
    }
    Kept() = this;
    engine::GameObject& root = GetTransform().Root().GetGameObject();
    engine.Scenes().DontDestroyOnLoad(root);
    GetGameObject().SetName(GetGameObject().Name() + NameSuffix);
}

void DontDestroy::OnDestroy()
{
    // A duplicate being destroyed must not clear the record of the one that was kept.
    if (Instance() == this)
        Kept().Reset();
}

} // namespace vh
