/*
 * Builds the achievements window and keeps its changing texts up to date. Build lays out
 * everything once and stores references to the texts that can change; Refresh then fills those
 * from the service and the catalogue. The buttons act on the service, which calls Refresh again
 * after a sign-in change or destroys the panel on close. Language and progress counts are fixed
 * when the window is built, so changing them takes a new panel.
 */
#include "platform/achievements/LocalAchievementsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "platform/achievements/LocalAchievementService.h"

namespace vh::platform
{
namespace
{
using engine::Color;
using engine::GameObject;
using engine::TextAlignment;
using engine::UiBuilder;

Color Hex(const char* text)
{
    Color c;
    Color::Parse(text, c);
    return c;
}

// Lets the text shrink to `minimum` when it doesn't fit, and returns it so that the call can wrap
// a label being created.
engine::Text* Fitted(engine::Text* text, int minimum)
{
    text->m_BestFit = true;
    text->m_MinFontSize = minimum;
    return text;
}

// Rows stand in two columns at x -235 and 235, 470 apart, which leaves 30 between rows of this
// width.
constexpr float kRowWidth = 440.f;
constexpr float kRowHeight = 84.f;
} // namespace

GameObject* LocalAchievementsPanel::Build(engine::Scene& scene, LocalAchievementService& service,
                                          std::vector<AchievementProgress> progress, std::string_view languageCode)
{
    const AchievementCatalogue& catalogue = service.Catalogue();
    const std::string language(languageCode);
    GameObject* root = UiBuilder::Overlay(scene, "Achievements", LocalAchievementService::PanelSortOrder);
    UiBuilder::Cover(*root, "Shade", {0.f, 0.f, 0.f, 0.75f});
    GameObject* window = UiBuilder::Box(*root, "Window", {960.f, 640.f}, {0.f, 0.f}, Hex("#14202A"));
    Fitted(UiBuilder::Label(*window, "Title", catalogue.title.In(language), 36, {900.f, 50.f}, {0.f, -285.f}), 18);

    auto* panel = root->AddComponent<LocalAchievementsPanel>();
    panel->m_Service = &service;
    panel->m_Language = language;
    for (std::size_t i = 0; i < catalogue.achievements.size(); ++i)
    {
        const AchievementCatalogue::Achievement& a = catalogue.achievements[i];
        const float x = i % 2 == 0 ? -235.f : 235.f;
        // Each pair of entries shares a line, and lines are 94 apart: i = 5 is in the right column
        // at y -200 + 2 * 94 = -12. Four lines reach y 82; a fifth would land at 176, close to the
        // scores at 195, so more than eight achievements need another layout.
        const float y = -200.f + static_cast<float>(i / 2) * (kRowHeight + 10.f);
        GameObject* row =
            UiBuilder::Box(*window, "Row" + std::to_string(i + 1), {kRowWidth, kRowHeight}, {x, y}, Hex("#1F2E3B"));
        Fitted(UiBuilder::Label(*row, "Name", a.name.In(language), 24, {300.f, 34.f}, {-60.f, -20.f}, Color::White(),
                                TextAlignment::MiddleLeft),
               12);
        engine::Text* goal = Fitted(UiBuilder::Label(*row, "Goal", a.goal.In(language), 18, {300.f, 28.f},
                                                     {-60.f, 18.f}, Hex("#B8C7D3"), TextAlignment::MiddleLeft),
                                    10);
        goal->m_Bold = false;
        // Stays empty when the game passed no progress for this achievement. If it passed several,
        // the last one is shown, for example "3/10".
        std::string count;
        for (const AchievementProgress& p : progress)
            if (p.id == a.id)
                count = std::to_string(p.current) + "/" + std::to_string(p.target);
        Fitted(UiBuilder::Label(*row, "Progress", count, 24, {110.f, 34.f}, {155.f, -20.f}, Hex("#FFEB04"),
                                TextAlignment::MiddleRight),
               12);
        engine::Text* state = Fitted(UiBuilder::Label(*row, "State", "", 18, {110.f, 28.f}, {155.f, 18.f},
                                                      Color::White(), TextAlignment::MiddleRight),
                                     10);
        panel->m_Rows.push_back({a.id, engine::Ref<engine::Text>(state)});
    }
    panel->m_Scores = engine::Ref<engine::Text>(
        Fitted(UiBuilder::Label(*window, "Scores", "", 24, {900.f, 40.f}, {0.f, 195.f}, Hex("#E6EEF4")), 12));
    // The click handlers hold a reference instead of a pointer, so a click after the component is
    // gone finds nothing and returns.
    engine::Ref<LocalAchievementsPanel> self(panel);
    engine::Button* sign =
        UiBuilder::PushButton(*window, "SignIn", "", {300.f, 64.f}, {-200.f, 265.f}, Hex("#2E6DB4"), [self] {
            LocalAchievementsPanel* p = self.Get();
            if (!p || !p->m_Service)
                return;
            // No refresh is needed here, since both service calls refresh the open panel
            // themselves.
            if (p->m_Service->IsSignedIn())
                p->m_Service->SignOut();
            else
                p->m_Service->SignIn();
        });
    // Relies on the button's first child carrying its caption text. A change to how PushButton
    // arranges its children has to be matched here, as there must be a child for front() to
    // return.
    panel->m_SignCaption = engine::Ref<engine::Text>(
        sign->GetGameObject().GetTransform().Children().front()->GetGameObject().GetComponent<engine::Text>());
    UiBuilder::PushButton(*window, "Close", catalogue.close.In(language), {300.f, 64.f}, {200.f, 265.f}, Hex("#2F8F4E"),
                          [self] {
                              // Goes through the service, which also clears its own reference to
                              // the panel.
                              if (LocalAchievementsPanel* p = self.Get(); p && p->m_Service)
                                  p->m_Service->CloseAchievements();
                          });
    // Has to come after the rows, scores and caption are stored, since those texts are empty until
    // now. The service doesn't hold this panel yet, so it can't make the call itself.
    panel->Refresh();
    return root;
}

// Safe to repeat: each text is set anew from current values, and a text that no longer exists is
// skipped.
void LocalAchievementsPanel::Refresh()
{
    if (!m_Service)
        return;
    const AchievementCatalogue& catalogue = m_Service->Catalogue();
    const bool signedIn = m_Service->IsSignedIn();
    for (const Row& row : m_Rows)
        if (engine::Text* state = row.state.Get())
        {
            // Asked regardless of the sign-in, so unlocked achievements stay marked while signed
            // out.
            const bool unlocked = m_Service->IsUnlocked(row.id);
            state->SetText(unlocked ? catalogue.unlocked.In(m_Language) : catalogue.locked.In(m_Language));
            state->SetColor(unlocked ? Hex("#72FF00") : Hex("#8A99A6"));
        }
    if (engine::Text* scores = m_Scores.Get())
    {
        std::string text;
        // Signed out, one notice takes the place of all scores.
        if (!signedIn)
            text = catalogue.signedOut.In(m_Language);
        else
            for (const AchievementCatalogue::Leaderboard& board : catalogue.leaderboards)
            {
                const int best = m_Service->BestScore(board.id);
                // Separates boards on the single line, with no gap before the first one.
                if (!text.empty())
                    text += "   ";
                // A negative best means no score and shows as "-"; a best of 0 is shown as 0.
                text += board.name.In(m_Language) + ": " + catalogue.player.In(m_Language) + " " +
                        (best < 0 ? std::string("-") : std::to_string(best));
            }
        scores->SetText(text);
    }
    if (engine::Text* caption = m_SignCaption.Get())
        caption->SetText(signedIn ? catalogue.signOut.In(m_Language) : catalogue.signIn.In(m_Language));
}

} // namespace vh::platform
