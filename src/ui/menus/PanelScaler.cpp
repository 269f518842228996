/*
 * Plays a panel's opening or closing as a run of fixed scales with a wait after each. The panel is
 * looked up again at each step, so one that goes away midway is skipped while the routine runs on
 * to its end.
 */
#include "ui/menus/PanelScaler.h"

#include "engine/core/GameObject.h"

namespace vh
{

float PanelScaler::Scale(const engine::GameObject* panel) { return panel ? panel->GetTransform().LocalScale().x : 0.f; }

void PanelScaler::SetScale(engine::GameObject* panel, float scale)
{
    if (panel)
        panel->GetTransform().SetLocalScale({scale, scale, scale});
}

engine::Routine PanelScaler::Open(engine::Ref<engine::GameObject> panel, float wait, bool guard)
{
    // A missing panel counts as scale 0 and so passes the guard; its steps then do nothing.
    if (guard && Scale(panel.Get()) >= 1.f)
        co_return;
    for (float step : OpeningSteps)
    {
        SetScale(panel.Get(), step);
        co_await engine::WaitRealtime(wait);
    }
}

engine::Routine PanelScaler::Close(engine::Ref<engine::GameObject> panel, float wait, std::function<void()> atEnd)
{
    for (float step : ClosingSteps)
    {
        SetScale(panel.Get(), step);
        co_await engine::WaitRealtime(wait);
    }
    if (atEnd)
        atEnd();
}

} // namespace vh
