#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace vh::engine
{
class Graphic;
}

namespace vh
{

// Flashes the image on its object: one cycle fades it in towards a target alpha, holds, and fades it out.
class ImageFader : public engine::Component
{
public:
    float m_MinAlpha = 0.4f;
    float m_FadeInSpeed = 25.f;  // alpha per second
    float m_FadeOutSpeed = 0.3f; // alpha per second
    float m_FadeOutPause = 0.5f; // seconds at the target
    // True while a cycle runs.
    bool Fading = false;

    ImageFader() = default;
    ImageFader(const ImageFader& other);

    void Configure(const engine::Config& config) override;
    void Awake() override;
    void OnDisable() override;

    // Stops the cycle that runs and starts one towards `targetAlpha` (0..1).
    void DoFadeCycle(float targetAlpha);
    float Alpha() const;

private:
    engine::Routine C_FadeCycle(float targetAlpha);
    void SetAlpha(float alpha);

    engine::Ref<engine::Graphic> m_Graphic;
    engine::RoutineHandle m_Cycle;
};

} // namespace vh
