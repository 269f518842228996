// Checks the authored main menu (content/scenes/Main Menu.json) against its controller: every label bound,
// the English texts authored as the first run leaves them, and every label inside its rectangle and on the
// screen in both languages on a large and a small phone screen.
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/SystemInfo.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasure.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiTree.h"
#include "persistence/GameStores.h"
#include "platform/ads/LocalAdService.h"
#include "support/TestWorld.h"
#include "ui/daily/UiDailyComponents.h"
#include "ui/feedback/UiFeedbackComponents.h"
#include "ui/menus/Menu.h"
#include "ui/menus/UiMenusComponents.h"
#include "ui/scenes/UiScenesComponents.h"
#include "world/WorldComponents.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace vh::test
{
namespace
{

using namespace engine;

// Every test gets its own fixture, and with it a freshly built scene, so labels rewritten or
// panels switched on by one test do not reach the next. Stores, sound and ads run on in-memory or
// local implementations.
class MainMenuContent : public ::testing::Test
{
protected:
    MainMenuContent()
    {
        // The scene names its components by type, so all registrations come before BuildScene.
        RegisterUiComponents();
        RegisterRenderComponents();
        RegisterWorldComponents();
        RegisterUiMenusComponents();
        RegisterUiFeedbackComponents();
        RegisterUiScenesComponents();
        RegisterUiDailyComponents();
        // The painter's own measure is installed, so the fit test judges text by the widths that
        // drawing uses.
        TextMeasure::Install(&UiPainter::Measure);
        GameStores::UseMemory();
        // Set before the first step, because the menu picks its language from the device on a
        // first run.
        SystemInfo::SetLanguageOverride("en");
        // The program reads the bindings before the first scene: the controls page lists them.
        InputBindings bindings;
        EXPECT_TRUE(bindings.Load());
        world.Input().SetDefaultBindings(std::move(bindings));
        Engine& engine = world.GetEngine();
        engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudioBackend>(), ""));
        engine.AddSystem(std::unique_ptr<platform::AdService>(std::make_unique<platform::LocalAdService>(engine)));
        // The result is kept instead of asserted here: ASSERT macros return from the function and
        // cannot be used in a constructor. The tests assert it, or the menu pointer, before they
        // go on.
        built = ContentLoader::BuildScene(world.GetScene(), "Main Menu");
        world.Step();
        menu = world.GetScene().FindObjectOfType<Menu>(true);
    }
    ~MainMenuContent() override
    {
        // These are static settings that outlive the world, so they are put back by hand for
        // whichever test runs next.
        TextMeasure::Install({});
        SystemInfo::SetLanguageOverride("");
        Canvas::SetScreenSize({1280, 720});
        GameStores::Close();
    }

    // Walks depth first, the object itself before its children, and does not look at active flags,
    // so texts in closed panels are visited too.
    void ForEachText(GameObject& root, const std::function<void(GameObject&, Text&)>& visit)
    {
        if (Text* text = root.GetComponent<Text>())
            visit(root, *text);
        for (Transform* child : root.GetTransform().Children())
            ForEachText(child->GetGameObject(), visit);
    }
    // Switches on each object separately, since activating a parent leaves a child's own flag as
    // it was. Nothing is switched back afterwards.
    void ActivateAll(GameObject& root)
    {
        root.SetActive(true);
        for (Transform* child : root.GetTransform().Children())
            ActivateAll(child->GetGameObject());
    }

    TestWorld world;
    bool built = false;
    // Owned by the scene; null when the scene has no Menu, hence the assertion that opens each
    // test.
    Menu* menu = nullptr;
};

TEST_F(MainMenuContent, BuildsWithoutAComplaintAndBindsEveryLabelOfTheController)
{
    ASSERT_TRUE(built);
    ASSERT_NE(menu, nullptr);
    // Comparing with an empty list instead of checking a count makes a failure print the names of
    // the unbound fields.
    EXPECT_EQ(menu->Labels().UnboundFields(), std::vector<std::string>{});
    EXPECT_EQ(menu->Rows().ValueLabels().UnboundFields(), std::vector<std::string>{});
    for (const auto& [field, panel] : menu->Panels())
        EXPECT_NE(panel, nullptr) << field;
    EXPECT_TRUE(menu->CoinText && menu->CoinText2);
}

// The first run of an English device writes no label: what is authored is what the player reads, and it
// must be what the English switch writes and what the first-run values show.
TEST_F(MainMenuContent, AnEnglishFirstRunShowsAuthoredLabelsThatEqualTheFirstRunValues)
{
    ASSERT_TRUE(menu);
    std::vector<std::pair<std::string, std::string>> authored;
    // The texts are copied before the language switch overwrites them. Entries without a label are
    // skipped here; the binding test above reports those.
    for (const LabelSet* set : {&menu->Labels(), &menu->Rows().ValueLabels()})
        for (const LabelSet::Entry& entry : set->Entries())
            if (entry.label)
                authored.emplace_back(std::string(entry.text.field), entry.label->GetText());
    menu->IngilizceYap();
    for (const auto& [field, text] : authored)
    {
        // Each collected field came from one of the two sets, so when the menu's own labels do not
        // know it, the rows do.
        const Text* label = menu->Labels().Label(field) ? menu->Labels().Label(field) : menu->Rows().ValueLabel(field);
        EXPECT_EQ(label->GetText(), text) << field << " is authored otherwise than the game writes it";
    }
    // The loop above only proves that authored and written texts agree; this table also pins what
    // both have to say.
    const std::pair<const char*, const char*> firstRun[] = {
        {"QualityText", "High"}, {"ShadowsText", "OFF"},   {"AnisotropicText", "ON"},     {"FPSText", "OFF"},
        {"SESText", "ON"},       {"SensitivityText", "1"}, {"AIMSensitivityText", "0.5"},
    };
    for (const auto& [field, value] : firstRun)
        EXPECT_EQ(menu->Rows().ValueLabel(field)->GetText(), value) << field;
    EXPECT_EQ(menu->Labels().Label("LanguageText")->GetText(), "ENGLISH");
}

TEST_F(MainMenuContent, EveryLabelFitsItsRectangleAndTheScreenInBothLanguagesAtBothSizes)
{
    ASSERT_TRUE(menu);
    GameObject* canvas = world.GetScene().Find("Canvas");
    ASSERT_TRUE(canvas);
    // Panels that start closed are opened as well, so that their labels are laid out and checked
    // like those of the main screen.
    ActivateAll(*canvas);
    for (const Vector2 screen : {Vector2{1280, 720}, Vector2{844, 390}})
        for (const bool turkish : {true, false})
        {
            Canvas::SetScreenSize(screen);
            turkish ? menu->TurkceYap() : menu->IngilizceYap();
            // Two steps back here and two forward after the checks, so the next language and
            // screen size start from the same quality.
            menu->Rows().GeriAyarlarQuality(); // the step labels are longer than the switch's
            menu->Rows().GeriAyarlarQuality();
            ForEachText(*canvas, [&](GameObject& object, Text& text) {
                UiNode node;
                // A failed assertion leaves only this lambda call, so the remaining texts are
                // still checked.
                ASSERT_TRUE(UiTree::Locate(object, node)) << object.Path();
                // The rectangle is in screen units, while font size and line spacing are in the
                // text's own units, so the scale is divided out: a width of 300 at scale 1.5 is a
                // box of 200.
                const Vector2 box{node.rect.width / node.scale.x, node.rect.height / node.scale.y};
                const int size = text.DrawnFontSize(box);
                SCOPED_TRACE(object.Path() + " \"" + text.GetText() + "\" at " + std::to_string(int(screen.x)) + "x" +
                             std::to_string(int(screen.y)) + " size " + std::to_string(size));
                EXPECT_TRUE(TextMeasure::Fits(text.Runs(), static_cast<float>(size), text.m_LineSpacing, box));
                // Half a unit of slack absorbs rounding in the layout: a left edge at -0.4 passes
                // and one at -0.6 fails, and on the 1280 wide screen a right edge may reach
                // 1280.5.
                EXPECT_GE(node.rect.x, -0.5f);
                EXPECT_GE(node.rect.y, -0.5f);
                EXPECT_LE(node.rect.x + node.rect.width, screen.x + 0.5f);
                EXPECT_LE(node.rect.y + node.rect.height, screen.y + 0.5f);
            });
            menu->Rows().IleriAyarlarQuality();
            menu->Rows().IleriAyarlarQuality();
        }
}

} // namespace
} // namespace vh::test
