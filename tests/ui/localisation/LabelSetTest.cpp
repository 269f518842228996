/*
 * Checks the menus' label tables and the LabelSet that writes such texts to the screen. The table
 * tests need no world: they look entries up by field name and compare both languages. The LabelSet
 * tests build a small scene from JSON, in which a component hands its configuration on to its
 * LabelSet; that binds fields to Text objects by name, and a language can then be written to
 * whatever was bound.
 */
#include "ui/localisation/LabelSet.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Config.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "support/TestWorld.h"
#include "ui/localisation/LabelTexts.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace vh::test
{
namespace
{

// Returns a pointer into `table`, or null when no entry has the field, so the table must outlive
// the result.
const LabelText* Find(const std::vector<LabelText>& table, std::string_view field)
{
    for (const LabelText& text : table)
        if (text.field == field)
            return &text;
    return nullptr;
}

TEST(LabelTexts, EachControllerWritesEachFieldOnce)
{
    for (const std::vector<LabelText>& table : {LabelTexts::MainMenu(), LabelTexts::InGame()})
    {
        std::set<std::string_view> seen;
        for (const LabelText& text : table)
        {
            // insert() reports false in `second` when the field is already in the set, which is
            // how a duplicate shows up.
            EXPECT_TRUE(seen.insert(text.field).second) << text.field;
            EXPECT_FALSE(text.turkish.empty()) << text.field;
            EXPECT_FALSE(text.english.empty()) << text.field;
        }
    }
}

// The texts are the game's own, odd letters and all; nothing may "correct" them.
TEST(LabelTexts, KeepTheOddLiteralsExactly)
{
    struct Literal
    {
        bool mainMenu;
        std::string_view field;
        std::string_view turkish;
        std::string_view english;
    };
    const Literal literals[] = {
        {true, "AQualityText", "Grafİk", "GRAPHICS"},
        {true, "AAnisotropicText", "Doku Fİltreleme", "anısotropıc f."},
        {true, "ItemShopText", "hala yapım aşamasında\n hızlı güncellemeler geliyor",
         "stIll work In progress\n I'm workIng for fast updates"},
        {true, "OtherGameText", " ONLINE OYUNUM", "My ONLINE Game"},
        {true, "RPlayersText", "Çok az oyuncu puan veriyor", "Only %1 players rate this work"},
        {true, "FeedbackText1", "geliştirmeme yardım et", "How to make it better"},
        {false, "FeedbackText1", "Geliştirmeme yardım et", "How to make it better"},
        {true, "ExitText", "ÇIKIS", "EXIT"},
        {true, "PlayText", "OYUNU BASLAT", "PLAY GAME"},
        {false, "RestartText", "TEKRAR BASLA", "RESTART"},
        {false, "ReturnText", "ANA MENU", "MAIN MENU"},
    };
    // Both tables are held in locals because Find returns pointers into them; a temporary table
    // would be gone before its texts are compared.
    const std::vector<LabelText> mainMenu = LabelTexts::MainMenu(), inGame = LabelTexts::InGame();
    for (const Literal& literal : literals)
    {
        const LabelText* text = Find(literal.mainMenu ? mainMenu : inGame, literal.field);
        ASSERT_NE(text, nullptr) << literal.field;
        EXPECT_EQ(text->turkish, literal.turkish) << literal.field;
        EXPECT_EQ(text->english, literal.english) << literal.field;
    }
    // The two tables stay separate: PlayText belongs to the main menu and PauseText does not.
    EXPECT_EQ(Find(inGame, "PlayText"), nullptr);
    EXPECT_EQ(Find(mainMenu, "PauseText"), nullptr);
}

// The smallest owner of a LabelSet: two fields with their Turkish and English texts, bound from
// the JSON keys of the same names through Configure.
class Labelled : public engine::Component
{
public:
    Labelled() : labels({{"TitleText", "BAŞLIK", "TITLE"}, {"CloseText", "KAPAT", "CLOSE"}}) {}
    void Configure(const engine::Config& c) override { labels.Configure(c); }
    LabelSet labels;
};

class LabelSetTest : public ::testing::Test
{
protected:
    LabelSetTest()
    {
        engine::RegisterUiComponents();
        // The scene JSON names this type, so it must be registered before a test calls BuildScene.
        engine::ComponentRegistry::Instance().Register<Labelled>("Labelled");
    }
    TestWorld world;
};

TEST_F(LabelSetTest, WritesTheBoundLabelsAndNamesTheUnboundFields)
{
    ASSERT_TRUE(world.BuildScene(R"({"objects": [
      {"name": "Menu", "components": [{"type": "Labelled", "TitleText": "Title"}]},
      {"name": "Title", "components": [{"type": "Text", "m_Text": "authored"}]}]})"));
    const LabelSet& labels = world.GetScene().Find("Menu")->GetComponent<Labelled>()->labels;
    // Binding alone leaves the authored text in place; only Write replaces it.
    EXPECT_EQ(labels.Label("TitleText")->GetText(), "authored");
    // Write returns the number of labels written: of the two fields only TitleText is set in the
    // scene, so it gives 1.
    EXPECT_EQ(labels.Write(Language::Turkish), 1);
    EXPECT_EQ(labels.Label("TitleText")->GetText(), "BAŞLIK");
    labels.Write(Language::English);
    EXPECT_EQ(labels.Label("TitleText")->GetText(), "TITLE");
    EXPECT_EQ(labels.UnboundFields(), std::vector<std::string>{"CloseText"});
}

TEST_F(LabelSetTest, ALabelFieldOnAnObjectWithoutTextIsAContentError)
{
    // Two different mistakes in one component: an object without a Text and a name that matches no
    // object. The build fails, and both are logged, so the first does not hide the second.
    EXPECT_FALSE(world.BuildScene(R"({"objects": [
      {"name": "Menu", "components": [{"type": "Labelled", "TitleText": "Title", "CloseText": "Nowhere"}]},
      {"name": "Title"}]})"));
    EXPECT_LOGGED(world.Log(), "test: object '/Menu', component 'Labelled', field 'TitleText': object 'Title' has "
                               "no component of the needed kind");
    EXPECT_LOGGED(world.Log(), "test: object '/Menu', component 'Labelled', field 'CloseText': no object 'Nowhere'");
}

} // namespace
} // namespace vh::test
