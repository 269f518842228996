#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vh::engine
{

enum class ShadowQuality
{
    Disable = 0,
    HardOnly = 1,
    All = 2,
};

enum class AnisotropicFiltering
{
    Disable = 0,
    Enable = 1,
    ForceEnable = 2,
};

// One entry of the project's quality list (content/quality.json), best first.
struct QualityLevel
{
    std::string name;
    ShadowQuality shadows = ShadowQuality::HardOnly;
    // Metres from the camera that shadows cover.
    float shadowDistance = 60.f;
    AnisotropicFiltering anisotropic = AnisotropicFiltering::Enable;
    // Multiplies every draw and cull distance (terrain, trees, details, objects).
    float viewDistanceScale = 1.f;
    // The 3D picture's size as a fraction of the window's (kMinRenderScale … 1); the UI is always drawn at
    // the window's size. Exactly half is by far the cheapest below 1 on a software rasteriser: scaling up
    // from it repeats pixels instead of filtering them.
    float renderScale = 0.5f;
};

// The engine's quality level and the three modes that a level change resets (shadows, anisotropic filtering,
// render scale): settings code sets the level first and then re-applies its own choice of them, and may
// listen for level changes to do so. One per program.
class QualitySettings
{
public:
    // Reads content/quality.json; without it (or with a bad one, which is logged) three built-in levels
    // serve.
    static void Load();
    static int LevelCount();
    static const QualityLevel& Level(int index);
    static std::vector<std::string> Names();

    static int GetQualityLevel();
    // Clamped to the list; resets the shadow mode and anisotropic filtering to the level's own.
    static void SetQualityLevel(int level);

    static ShadowQuality Shadows();
    static void SetShadows(ShadowQuality mode);
    static AnisotropicFiltering Anisotropic();
    static void SetAnisotropic(AnisotropicFiltering mode);

    static float ShadowDistance();
    static float ViewDistanceScale();

    static constexpr float kMinRenderScale = 0.5f;
    static float RenderScale();
    // Clamped to kMinRenderScale … 1 (a value that is not a number leaves the scale as it is).
    static void SetRenderScale(float scale);

    // Called after every SetQualityLevel, once the level's own modes are in force; returns an id for
    // RemoveLevelListener.
    static int AddLevelListener(std::function<void()> listener);
    static void RemoveLevelListener(int id);

    // Back to the first level of the built-in list (tests).
    static void Reset();
};

} // namespace vh::engine
