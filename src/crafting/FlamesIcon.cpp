/*
 * Copies a station panel's burning state into an animator parameter, once at start and then on
 * each change, until the icon is destroyed.
 */
#include "crafting/FlamesIcon.h"

#include "crafting/SmeltingStationGUI.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"

namespace vh
{

void FlamesIcon::Configure(const engine::Config& c)
{
    c.ReadRef("m_SmeltingStationGUI", m_SmeltingStationGUI);
    c.ReadRef("m_Animator", m_Animator);
}

void FlamesIcon::Start()
{
    // With no animator configured, the one on the icon's own object serves.
    if (!m_Animator)
        m_Animator = GetGameObject().GetComponent<engine::Animator>();
    SmeltingStationGUI* gui = m_SmeltingStationGUI.Get();
    if (!gui)
        return;
    m_Burning = gui->IsBurning.AddChangeListener([this](bool burning) {
        if (engine::Animator* animator = m_Animator.Get())
            animator->SetBool(LoopParameter, burning);
    });
    // Sets the state that already holds at start; the listener covers later changes.
    if (engine::Animator* animator = m_Animator.Get())
        animator->SetBool(LoopParameter, gui->IsBurning.Get());
}

// The listener captures this, so it must not outlive the icon.
void FlamesIcon::OnDestroy()
{
    if (SmeltingStationGUI* gui = m_SmeltingStationGUI.Get())
        gui->IsBurning.RemoveChangeListener(m_Burning);
}

} // namespace vh
