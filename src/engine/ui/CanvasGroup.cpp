/*
 * Reads a group's settings and answers whether an object may be used, by walking from it up
 * through its parents.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"

namespace vh::engine
{

void CanvasGroup::Configure(const Config& c)
{
    c.Read("m_Alpha", m_Alpha);
    c.Read("m_Interactable", m_Interactable);
    c.Read("m_BlocksRaycasts", m_BlocksRaycasts);
    c.Read("m_IgnoreParentGroups", m_IgnoreParentGroups);
    m_Alpha = Math::Clamp01(m_Alpha);
}

void CanvasGroup::SetAlpha(float alpha) { m_Alpha = Math::Clamp01(alpha); }

bool CanvasGroup::AllowsInteraction(const GameObject& object)
{
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        for (CanvasGroup* group : t->GetGameObject().GetComponents<CanvasGroup>())
        {
            // A disabled group is passed over entirely, so its m_IgnoreParentGroups does not end
            // the walk either.
            if (!group->Enabled())
                continue;
            if (!group->m_Interactable)
                return false;
            // Checked after m_Interactable: a group that ignores its parents can still refuse by
            // itself.
            if (group->m_IgnoreParentGroups)
                return true;
        }
    return true;
}

} // namespace vh::engine
