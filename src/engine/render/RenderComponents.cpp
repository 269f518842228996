/*
 * Enters the render-side component types into the shared ComponentRegistry, each under a string
 * equal to its class name, and then has QualitySettings load. The string is given apart from the
 * type, so renaming a class leaves its registered name as it was until the string is changed too.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Terrain.h"

namespace vh::engine
{

void RegisterRenderComponents()
{
    auto& r = ComponentRegistry::Instance();
    r.Register<MeshRenderer>("MeshRenderer");
    r.Register<Camera>("Camera");
    r.Register<Light>("Light");
    r.Register<RenderSettings>("RenderSettings");
    r.Register<ColorGrading>("ColorGrading");
    r.Register<PostProcessing>("PostProcessing");
    r.Register<Terrain>("Terrain");
    r.Register<ParticleSystem>("ParticleSystem");
    r.Register<Animator>("Animator");
    QualitySettings::Load();
}

} // namespace vh::engine
