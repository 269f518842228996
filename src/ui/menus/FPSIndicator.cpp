#include "ui/menus/FPSIndicator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace vh
{

void FPSIndicator::OnEnable()
{
    m_Frames = 0;
    m_Elapsed = 0.f;
}

// Real time, so the display reads the same with the pause menu slowing the game.
void FPSIndicator::Update()
{
    ++m_Frames;
    m_Elapsed += engine::Time::UnscaledDelta();
    if (m_Elapsed < RefreshSeconds)
        return;
    m_Shown = static_cast<int>(std::lround(m_Frames / m_Elapsed));
    if (engine::Text* text = GetGameObject().GetComponent<engine::Text>())
        text->SetText(std::to_string(m_Shown) + " FPS");
    m_Frames = 0;
    m_Elapsed = 0.f;
}

} // namespace vh
