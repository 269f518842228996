/*
 * Shows the local player's injuries: a loss of health starts a fade of the blood overlay and, when
 * the hit has a position, of a marker pointing towards it. The faders run the timing; this class
 * starts them, and Update reads their Fading flags to keep the marker placed and to hide what has
 * finished. The health listener is hooked in Start only if a player is found.
 */
#include "player/DamageGUI.h"

#include "core/GameController.h"
#include "core/HealthEventData.h"
#include "core/PlayerEventHandler.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "player/ImageFader.h"

#include <algorithm>
#include <cmath>

namespace vh
{
namespace
{
bool IsZero(const engine::Vector3& v) { return v.x == 0.f && v.y == 0.f && v.z == 0.f; }

void Show(const engine::Ref<engine::GameObject>& object, bool shown)
{
    if (engine::GameObject* go = object.Get(); go && go->ActiveSelf() != shown)
        go->SetActive(shown);
}

// The image cannot turn on screen: the marker points with the arrow nearest to its angle.
const char* ArrowFor(float degrees)
{
    // Adding 45 centres each quarter on its arrow, and 360 keeps the value positive for angles
    // from -180: 0 becomes 45 (up), 90 becomes 135 (right) and -90 becomes 315 (left).
    const float a = std::fmod(degrees + 360.f + 45.f, 360.f);
    if (a < 90.f)
        return "arrow_up";
    if (a < 180.f)
        return "arrow_right";
    if (a < 270.f)
        return "arrow_down";
    return "arrow_left";
}
} // namespace

void DamageGUI::Configure(const engine::Config& c)
{
    c.ReadRef("m_BloodScreenFader", m_BloodScreenFader);
    c.ReadRef("BloodScreen", BloodScreen);
    c.ReadRef("m_IndicatorRT", m_IndicatorRT);
    c.ReadRef("m_IndicatorFader", m_IndicatorFader);
    c.ReadRef("Indicator", Indicator);
    c.Read("m_IndicatorDistance", m_IndicatorDistance);
}

void DamageGUI::Start()
{
    GameController* game = GameController::Instance();
    m_Player = game ? game->LocalPlayer() : nullptr;
    PlayerEventHandler* player = m_Player.Get();
    if (!player)
    {
        engine::Log::Warning("DamageGUI on '" + GetGameObject().Path() + "' found no player; hits show nothing");
        return;
    }
    if (engine::GameObject* indicator = Indicator.Get())
        m_IndicatorImage = indicator->GetComponent<engine::Image>();
    m_Changed = player->ChangeHealth.AddListener([this](const HealthEventData& data) { On_HealthChanged(data); });
    Show(BloodScreen, false);
    Show(Indicator, false);
}

void DamageGUI::OnDestroy()
{
    if (PlayerEventHandler* player = m_Player.Get())
        player->ChangeHealth.RemoveListener(m_Changed);
}

void DamageGUI::On_HealthChanged(const HealthEventData& data)
{
    // Written as a negation so that a NaN change is turned away along with healing and zero.
    if (!(data.Delta < 0.f))
        return;
    if (ImageFader* blood = m_BloodScreenFader.Get())
    {
        Show(BloodScreen, true);
        // A loss of 30 gives an alpha of 0.3 unless the fader's minimum is higher, and a loss
        // above 100 is capped at 1.
        blood->DoFadeCycle(std::clamp(std::max(blood->m_MinAlpha, std::abs(data.Delta) / 100.f), 0.f, 1.f));
    }
    // An all-zero point stands for a hit without a position: only the blood shows, and a marker
    // already fading keeps its earlier point.
    if (IsZero(data.HitPoint))
        return;
    m_LastHitPoint = data.HitPoint;
    if (ImageFader* indicator = m_IndicatorFader.Get())
    {
        Show(Indicator, true);
        indicator->DoFadeCycle(1.f);
    }
}

float DamageGUI::IndicatorAngle() const
{
    const PlayerEventHandler* player = m_Player.Get();
    if (!player)
        return 0.f;
    engine::Vector3 look = player->LookDirection.Get();
    if (IsZero(look))
        look = player->GetTransform().Forward();
    const engine::Vector3 toHit = m_LastHitPoint - player->GetTransform().Position();
    // Headings are taken in the horizontal plane, so height differences do not matter. Looking
    // along +z with the hit towards +x gives 90, to the right.
    const float lookAngle = std::atan2(look.x, look.z);
    const float hitAngle = std::atan2(toHit.x, toHit.z);
    float degrees = (hitAngle - lookAngle) * 180.f / engine::Math::Pi;
    // The difference of two headings can exceed half a turn: looking at -170 with the hit at 170
    // gives 340, which wraps to -20, the short way round.
    while (degrees > 180.f)
        degrees -= 360.f;
    while (degrees < -180.f)
        degrees += 360.f;
    return degrees;
}

void DamageGUI::PlaceIndicator()
{
    const float degrees = IndicatorAngle();
    if (engine::GameObject* indicator = Indicator.Get())
        indicator->GetTransform().SetLocalEulerAngles({0.f, 0.f, -degrees});
    // At 0 degrees the offset is (0, -distance), above the anchor; at 90 it is (distance, 0), to
    // its right.
    const float radians = degrees * engine::Math::Pi / 180.f;
    // Along the marker's own up, which is ahead on the screen once it is turned; y grows downwards.
    if (engine::RectTransform* rect = m_IndicatorRT.Get())
        rect->SetAnchoredPosition({std::sin(radians) * m_IndicatorDistance, -std::cos(radians) * m_IndicatorDistance});
    if (engine::Image* image = m_IndicatorImage.Get())
    {
        // The sprite is read, changed and set back so that its other properties survive the change
        // of arrow.
        engine::Sprite sprite = image->GetSprite();
        sprite.m_Shape = ArrowFor(degrees);
        image->SetSprite(sprite);
    }
}

void DamageGUI::Update()
{
    const ImageFader* indicator = m_IndicatorFader.Get();
    const ImageFader* blood = m_BloodScreenFader.Get();
    const bool marker = indicator && indicator->Fading;
    if (marker)
    {
        // While the marker fades, the blood object stays on whatever its own fader reports. The
        // marker is placed anew each frame, so it keeps pointing at the hit as the player turns.
        Show(BloodScreen, true);
        Show(Indicator, true);
        PlaceIndicator();
        return;
    }
    Show(Indicator, false);
    Show(BloodScreen, blood && blood->Fading);
}

} // namespace vh
