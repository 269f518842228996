/*
 * Checks how a text field cleans what is typed, edits it by whole code points, and shows it
 * depending on focus. Clean is tested directly on strings; the other tests go through a field
 * wired to a text and a placeholder. Focus is shared by all fields through a static accessor, and
 * simulated clicks on and off the box move it.
 */
#include "engine/ui/InputField.h"

#include "UiTestWorld.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace vh::engine
{
namespace
{

class InputFieldTest : public ::testing::Test
{
protected:
    InputFieldTest()
    {
        box = world.Box("Message", 100, 100, 400, 200);
        text = world.Create("Text", box)->AddComponent<Text>();
        placeholder = world.Create("Placeholder", box);
        field = box->AddComponent<InputField>();
        // The field gets its text and placeholder by reference, and the step that follows runs
        // with both already in place.
        field->m_TextComponent = Ref<Text>(text);
        field->m_Placeholder = Ref<GameObject>(placeholder);
        world.Step();
    }

    test::UiTestWorld world;
    GameObject* box = nullptr;
    Text* text = nullptr;
    GameObject* placeholder = nullptr;
    InputField* field = nullptr;
};

TEST(InputFieldClean, KeepsValidTextAndOnlyTheLineFeedAndTabOfTheControls)
{
    struct Case
    {
        const char* name;
        std::string typed;
        bool multiLine;
        std::string kept;
    };
    // In the broken UTF-8 case, C3 is not followed by a continuation byte, so it goes and the
    // bracket stays; FF is never valid; E2 82 lacks its third byte before the z. The case with a
    // NUL gives its length, as the string would otherwise end there.
    const Case cases[] = {
        {"Turkish letters", "şğüöçıİ", true, "şğüöçıİ"},
        {"line breaks of every kind", "a\r\nb\rc\nd", true, "a\nb\nc\nd"},
        {"one line drops them", "a\nb\r\nc", false, "abc"},
        {"NUL, ESC, DEL and C1 controls", std::string("a\0b\x1b[31mc\x7f\xc2\x85", 13), true, "ab[31mc"},
        {"a tab stays", "a\tb", true, "a\tb"},
        {"broken UTF-8 goes, byte by byte", "a\xc3\x28\xff\xe2\x82z", true, "a(z"},
        {"overlong and surrogate forms go", "\xc0\xaf\xed\xa0\x80ok", true, "ok"},
        {"four-byte code points stay", "\xf0\x9f\x98\x80", true, "\xf0\x9f\x98\x80"},
        {"nothing", "", true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InputField::Clean(c.typed, c.multiLine), c.kept) << c.name;
}

TEST_F(InputFieldTest, BackspaceRemovesOneWholeCodePointAndTheCaretStaysBetweenThem)
{
    // Four code points in nine bytes: 1 + 2 + 2 + 4. Length counts the former, and one Backspace
    // takes all four bytes of the last.
    field->TypeText("aşİ😀");
    EXPECT_EQ(field->Length(), 4u);
    EXPECT_TRUE(field->Backspace());
    EXPECT_EQ(field->GetText(), "aşİ");
    field->MoveCaret(-1);
    EXPECT_TRUE(field->Backspace());
    EXPECT_EQ(field->GetText(), "aİ");
    field->TypeText("ğ");
    EXPECT_EQ(field->GetText(), "ağİ");
    // A move past either end stops there. With nothing before the caret, Backspace returns false
    // and changes nothing.
    field->MoveCaret(-10);
    EXPECT_FALSE(field->Backspace());
    field->MoveCaret(10);
    // The caret is a byte offset: three code points, yet it ends at 5.
    EXPECT_EQ(field->Caret(), field->GetText().size());
    for (int i = 0; i < 3; ++i)
        field->Backspace();
    EXPECT_EQ(field->GetText(), "");
    EXPECT_FALSE(field->Backspace());
}

TEST_F(InputFieldTest, SelectingFocusesItAndTheTextShowsWithTheCaretButNoRichText)
{
    EXPECT_EQ(InputField::Focused(), nullptr);
    EXPECT_TRUE(placeholder->ActiveSelf());
    world.eventSystem->SimulateClick({150, 150});
    EXPECT_EQ(InputField::Focused(), field);
    field->TypeText("<color=red>x</color>");
    EXPECT_FALSE(text->m_RichText);
    // The bar at the end is the caret, shown only while focused. With rich text off, the tags
    // appear as typed.
    EXPECT_EQ(text->GetText(), "<color=red>x</color>|");
    EXPECT_FALSE(placeholder->ActiveSelf());
    // A press elsewhere takes the focus away: the window stops sending text.
    world.eventSystem->SimulateClick({900, 600});
    EXPECT_EQ(InputField::Focused(), nullptr);
    EXPECT_EQ(text->GetText(), "<color=red>x</color>");
}

TEST_F(InputFieldTest, ALimitCountsCodePointsAndAnInteractableFieldOnlyTakesText)
{
    field->m_CharacterLimit = 3;
    // Part of the text fits, so the call returns true; once the field is full, nothing fits and it
    // returns false.
    EXPECT_TRUE(field->TypeText("şşşş"));
    EXPECT_EQ(field->GetText(), "şşş");
    EXPECT_FALSE(field->TypeText("a"));
    // A limit of 0 means no limit, which the long paste below depends on.
    field->m_CharacterLimit = 0;
    field->SetInteractable(false);
    EXPECT_FALSE(field->TypeText("a"));
    EXPECT_FALSE(field->Backspace());
    field->Focus();
    EXPECT_EQ(InputField::Focused(), nullptr);
    field->SetInteractable(true);
    // A paste is typed text: cleaned the same way, however long.
    const std::string huge(100000, 'x');
    EXPECT_TRUE(field->Paste(huge + "\x1b"));
    // The three letters already there plus 100000 pasted; the escape character is dropped.
    EXPECT_EQ(field->Length(), 3u + huge.size());
}

} // namespace
} // namespace vh::engine
