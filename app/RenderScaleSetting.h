#pragma once

namespace vh::app
{

// The player's render scale, the settings key "RenderScale" (a float, 0.5 … 1): read when the game starts and
// again after every change of the quality level, which resets the scale to the level's own. Without the key
// the level's scale stays; a key that holds no number in that range is logged and the level's scale stays.
class RenderScaleSetting
{
public:
    static constexpr const char* kKey = "RenderScale";

    // Applies the stored choice now and after every quality level change from here on.
    static void Install();
    // Applies `scale` (clamped) and stores it as the player's choice.
    static void Store(float scale);
    // The stored choice, if it is a usable one, into the engine's quality settings.
    static void Apply();
};

} // namespace vh::app
