#pragma once

#include "core/ListenerHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace vh::engine
{
class GameObject;
class RectTransform;
class Image;
} // namespace vh::engine

namespace vh
{

class ImageFader;
class PlayerEventHandler;
struct HealthEventData;

// The game screen's answer to the player's approved health changes: damage flashes the blood screen (more for
// a bigger hit, never less than the fader's m_MinAlpha), and a hit from a point shows a marker around the
// centre of the screen on the side the hit came from, for as long as its fade lasts.
class DamageGUI : public engine::Component
{
public:
    engine::Ref<ImageFader> m_BloodScreenFader;
    engine::Ref<engine::GameObject> BloodScreen;
    // The marker's rectangle (anchored at the screen's centre) and fader, and the marker's object.
    engine::Ref<engine::RectTransform> m_IndicatorRT;
    engine::Ref<ImageFader> m_IndicatorFader;
    engine::Ref<engine::GameObject> Indicator;
    float m_IndicatorDistance = 128.f; // canvas units from the centre
    engine::Vector3 m_LastHitPoint{0.f};

    void Configure(const engine::Config& config) override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void On_HealthChanged(const HealthEventData& data);
    // Degrees clockwise, seen from above, from where the player looks to where the last hit came from.
    float IndicatorAngle() const;

private:
    void PlaceIndicator();

    engine::Ref<PlayerEventHandler> m_Player;
    engine::Ref<engine::Image> m_IndicatorImage;
    ListenerHandle m_Changed;
};

} // namespace vh
