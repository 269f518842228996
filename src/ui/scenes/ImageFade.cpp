/*
 * Runs the overlay's fade as one routine, begun at Start: it sets the alpha each frame, waits out
 * the rest of the shown time and deactivates the image's object. The image is fetched anew before
 * each use, so it may disappear midway.
 */
#include "ui/scenes/ImageFade.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace vh
{

void ImageFade::Configure(const engine::Config& c) { c.ReadRef("img", img); }

void ImageFade::Start() { StartRoutine(FadeImage(true)); }

engine::Routine ImageFade::FadeImage(bool fadeAway)
{
    auto set = [this](float alpha) {
        if (engine::Image* image = img.Get())
            image->SetColor({0.f, 0.f, 0.f, alpha});
    };
    set(1.f);
    // Both settings happen before the first frame is drawn: it shows black at half, never opaque.
    const float started = engine::Time::UnscaledNow();
    for (;;)
    {
        const float elapsed = engine::Time::UnscaledNow() - started;
        // Computed from elapsed time, so the frame rate does not change the length: after 0.5 s
        // the fade away is at 0.5 - 0.5 * 0.5 = 0.25.
        const float alpha = fadeAway ? StartAlpha - AlphaPerSecond * elapsed : AlphaPerSecond * elapsed;
        if (fadeAway ? alpha < 0.f : alpha > StartAlpha)
            break;
        set(alpha);
        co_await engine::NextFrame();
    }
    // The fade takes about 1 s of the 2, leaving about 1 s; a long stall can leave nothing to wait
    // for.
    const float left = ShownSeconds - (engine::Time::UnscaledNow() - started);
    if (left > 0.f)
        co_await engine::WaitRealtime(left);
    if (engine::Image* image = img.Get())
        image->GetGameObject().SetActive(false);
}

} // namespace vh
