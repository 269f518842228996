/*
 * Prints the state of the survival screen as lines of text, one group for each part of it found in
 * the active scene. Parts are looked up independently, so a scene with only some of them prints
 * just those. Nothing is changed; values are read from the widgets themselves, so the output tells
 * what the screen holds rather than what the player's stats are.
 */
#include "world/SurvivalConsoleCommands.h"

#include "console/Console.h"
#include "console/ConsoleCall.h"
#include "console/ConsoleFormat.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/DamageGUI.h"
#include "player/ImageFader.h"
#include "player/KR_Swim.h"
#include "player/PlayerDeathHandler.h"
#include "player/PlayerStatsGUI.h"
#include "player/PlayerVitalsGUI.h"
#include "world/SkyController.h"

#include <cmath>
#include <string>

namespace vh
{
namespace
{
// "unbound" stands without quotes, so a missing widget can be told from one whose text is empty or
// reads the same.
std::string Quoted(const engine::Ref<engine::Text>& text)
{
    const engine::Text* t = text.Get();
    return t ? "\"" + t->GetText() + "\"" : std::string("unbound");
}

std::string Fill(const engine::Ref<engine::Image>& bar)
{
    const engine::Image* image = bar.Get();
    return image ? ConsoleFormat::Number(image->FillAmount()) : std::string("unbound");
}

// Tests the whole hierarchy, so a widget that is itself active under an inactive parent counts as
// hidden. Null counts as hidden too.
bool Shown(const engine::GameObject* object) { return object && object->ActiveInHierarchy(); }

ConsoleResult PrintHud(ConsoleCall& call)
{
    engine::Scene& scene = call.GetEngine().ActiveScene();
    // Set when a component is found, whether or not its widgets are bound: a PlayerVitalsGUI
    // without bars prints "unbound" three times and the command still succeeds.
    bool any = false;
    if (const SkyController* sky = scene.FindObjectOfType<SkyController>())
    {
        any = true;
        call.Print("day text " + Quoted(sky->DayText));
    }
    if (const PlayerVitalsGUI* bars = scene.FindObjectOfType<PlayerVitalsGUI>(true))
    {
        any = true;
        call.Print("health bar " + Fill(bars->m_HealthBar));
        call.Print("thirst bar " + Fill(bars->m_ThirstBar));
        call.Print("hunger bar " + Fill(bars->m_HungerBar));
    }
    if (const PlayerStatsGUI* stats = scene.FindObjectOfType<PlayerStatsGUI>(true))
    {
        any = true;
        call.Print("defense text " + Quoted(stats->m_DefenseText));
    }
    if (const DamageGUI* damage = scene.FindObjectOfType<DamageGUI>(true))
    {
        any = true;
        const ImageFader* blood = damage->m_BloodScreenFader.Get();
        // A screen that is shown but has no fader bound prints alpha 0.
        call.Print(Shown(damage->BloodScreen.Get())
                       ? "blood screen shown alpha " + ConsoleFormat::Number(blood ? blood->Alpha() : 0.f)
                       : std::string("blood screen hidden"));
        const engine::RectTransform* marker = damage->m_IndicatorRT.Get();
        if (Shown(damage->Indicator.Get()) && marker)
        {
            // The larger offset names the side, and a tie goes to left or right. A marker at (30,
            // -80) is "ahead" and prints as 30 80, with y turned to grow upwards; (50, 50) is
            // "right", and (0, 0) comes out as "left".
            const engine::Vector2 at = marker->m_AnchoredPosition;
            // Seen from the screen's centre; y grows downwards.
            const char* side =
                std::abs(at.x) >= std::abs(at.y) ? (at.x > 0.f ? "right" : "left") : (at.y < 0.f ? "ahead" : "behind");
            call.Print(std::string("hit marker shown ") + side + " at " + ConsoleFormat::Number(at.x) + " " +
                       ConsoleFormat::Number(-at.y));
        }
        else
            call.Print("hit marker hidden");
    }
    if (const KR_Swim* swim = scene.FindObjectOfType<KR_Swim>(true))
    {
        any = true;
        call.Print(Shown(swim->OxygenBar.Get()) ? "oxygen bar shown " + Fill(swim->OxygenBarFill)
                                                : std::string("oxygen bar hidden"));
    }
    if (const PlayerDeathHandler* death = scene.FindObjectOfType<PlayerDeathHandler>(true))
    {
        any = true;
        const bool shown = Shown(death->SplashScreen.Get());
        call.Print(std::string("death screen ") + (shown ? "shown" : "hidden"));
        // The death texts belong to the SkyController, not to the death handler, so they need both
        // a controller in the scene and a visible death screen. While it is hidden they are left
        // out, since SetDeathTexts may not have filled them yet.
        if (const SkyController* sky = scene.FindObjectOfType<SkyController>(); sky && shown)
        {
            call.Print("death title " + Quoted(sky->DeathTitle));
            call.Print("death day " + Quoted(sky->DayText2));
            call.Print("death tip " + Quoted(sky->DayTextInfo));
        }
    }
    if (!any)
        return ConsoleResult::Error("the scene has no game screen");
    return ConsoleResult::Ok();
}
} // namespace

void RegisterSurvivalCommands(Console& console) { console.Register("print hud", "print hud", PrintHud); }

} // namespace vh
