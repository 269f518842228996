/*
 * Fades a graphic's alpha in a routine that advances once per frame, with a pause between the way
 * to the target and the way back to zero. Awake has to find the graphic first, since reading and
 * writing the alpha both go through it. A new cycle replaces the running one and carries on from
 * the alpha reached so far.
 */
#include "player/ImageFader.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace vh
{

// Copies the settings only. The graphic, the routine and the Fading flag belong to the other
// object, so a copy starts idle and finds its own graphic in Awake.
ImageFader::ImageFader(const ImageFader& other)
    : engine::Component(other), m_MinAlpha(other.m_MinAlpha), m_FadeInSpeed(other.m_FadeInSpeed),
      m_FadeOutSpeed(other.m_FadeOutSpeed), m_FadeOutPause(other.m_FadeOutPause)
{
}

void ImageFader::Configure(const engine::Config& c)
{
    c.Read("m_MinAlpha", m_MinAlpha);
    c.Read("m_FadeInSpeed", m_FadeInSpeed);
    c.Read("m_FadeOutSpeed", m_FadeOutSpeed);
    c.Read("m_FadeOutPause", m_FadeOutPause);
    // Written as a negated comparison so that NaN is refused too. With a speed of 0 the alpha
    // would never move and the loop in C_FadeCycle would not end.
    if (!(m_FadeInSpeed > 0.f))
        c.Fail("m_FadeInSpeed", "must be above 0");
    if (!(m_FadeOutSpeed > 0.f))
        c.Fail("m_FadeOutSpeed", "must be above 0");
}

void ImageFader::Awake()
{
    m_Graphic = GetGameObject().GetComponent<engine::Graphic>();
    if (!m_Graphic)
        engine::Log::Warning("ImageFader on '" + GetGameObject().Path() + "' has no image to fade");
    SetAlpha(0.f);
}

void ImageFader::OnDisable()
{
    // Deactivating the object stops the cycle; it must not stay marked as running.
    Fading = false;
}

float ImageFader::Alpha() const
{
    const engine::Graphic* graphic = m_Graphic.Get();
    return graphic ? graphic->Alpha() : 0.f;
}

void ImageFader::SetAlpha(float alpha)
{
    if (engine::Graphic* graphic = m_Graphic.Get())
        graphic->SetAlpha(alpha);
}

void ImageFader::DoFadeCycle(float targetAlpha)
{
    StopRoutine(m_Cycle);
    Fading = true;
    m_Cycle = StartRoutine(C_FadeCycle(engine::Math::Clamp01(targetAlpha)));
}

engine::Routine ImageFader::C_FadeCycle(float targetAlpha)
{
    // The exact comparison works because MoveTowards stops on the target instead of passing it. At
    // speed 25 and 0.02 s per frame a step is 0.5, so a fade from 0 to 0.8 goes 0.5, 0.8.
    while (Alpha() != targetAlpha)
    {
        SetAlpha(engine::Math::MoveTowards(Alpha(), targetAlpha, m_FadeInSpeed * engine::Time::Delta()));
        co_await engine::NextFrame();
    }
    co_await engine::Wait(m_FadeOutPause);
    // At 0.3 per second an alpha of 0.9 needs about 3 seconds to disappear.
    while (Alpha() > 0.f)
    {
        SetAlpha(engine::Math::MoveTowards(Alpha(), 0.f, m_FadeOutSpeed * engine::Time::Delta()));
        co_await engine::NextFrame();
    }
    Fading = false;
}

} // namespace vh
