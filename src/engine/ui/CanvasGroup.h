#pragma once

#include "engine/core/Component.h"

namespace vh::engine
{

// Fades, disables or hides from the pointer a whole UI subtree at once.
class CanvasGroup : public Component
{
public:
    // Multiplies the alpha of everything below (0..1).
    float m_Alpha = 1.f;
    // False makes the buttons below refuse clicks and selection.
    bool m_Interactable = true;
    // False lets the pointer pass through everything below.
    bool m_BlocksRaycasts = true;
    // True stops the groups above from affecting this subtree.
    bool m_IgnoreParentGroups = false;

    void Configure(const Config& config) override;

    void SetAlpha(float alpha);

    // Whether buttons on `object` may be used: no enabled group on it or above it says otherwise.
    static bool AllowsInteraction(const GameObject& object);
};

} // namespace vh::engine
