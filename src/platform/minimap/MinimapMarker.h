#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "platform/minimap/MinimapIcons.h"

#include <string>

namespace vh::platform
{

// Puts its object on the mini-map. It is on the map while its object is active, it is enabled, shown and its
// scale is above 0; deactivating or destroying the object takes it off at once. Remove() takes it off for
// good (the marker is destroyed).
class MinimapMarker : public engine::Component
{
public:
    // What the marker stands for, as the console prints it ("campfire"); empty: the icon's name.
    std::string m_Kind;
    MinimapIcon m_Icon = MinimapIcon::Dot;
    engine::Color m_Color = engine::Color::White();
    // Canvas units across.
    float m_Size = 14.f;
    // Outside the map's window the marker is kept on its rim, else it is left out.
    bool m_KeepOnRim = true;
    // Whether it starts shown.
    bool m_Shown = true;
    float m_Scale = 1.f;

    void Configure(const engine::Config& config) override;
    void OnEnable() override;
    void OnDisable() override;

    void Show() { m_Shown = true; }
    void Hide() { m_Shown = false; }
    // 0 hides it; 1 is its authored size.
    void SetScale(float scale);
    void Remove();

    bool Shown() const { return m_Shown; }
    float Scale() const { return m_Scale; }
    bool Removed() const { return m_Membership.removed; }
    // Whether the map draws it (when its place is inside the window or it keeps to the rim).
    bool OnMap() const { return m_Membership.registered && m_Shown && !m_Membership.removed && m_Scale > 0.f; }
    std::string Kind() const;
    engine::Vector3 WorldPosition() const;

private:
    friend class MinimapSystem;
    // A copy of a marker (a copied object) is a marker of its own: it starts off the map and unremoved.
    struct Membership
    {
        bool removed = false;
        bool registered = false;
        // Its place in the system's list, for removal without a search.
        int slot = -1;

        Membership() = default;
        Membership(const Membership&) {}
        Membership& operator=(const Membership&) { return *this; }
    };
    Membership m_Membership;
};

} // namespace vh::platform
