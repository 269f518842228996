#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace vh::engine
{
namespace
{
TimeState& T() { return Engine::Current().GetTime(); }
} // namespace

float Time::Delta() { return T().inFixedStep ? T().fixedDelta : T().delta; }
float Time::UnscaledDelta() { return T().unscaledDelta; }
float Time::Now() { return static_cast<float>(T().inFixedStep ? T().fixedNow : T().now); }
double Time::NowPrecise() { return T().now; }
float Time::UnscaledNow() { return static_cast<float>(T().unscaledNow); }
float Time::TimeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0.f ? 0.f : scale; }
float Time::FixedDelta() { return T().fixedDelta; }
std::uint64_t Time::Frame() { return T().frame; }

} // namespace vh::engine
