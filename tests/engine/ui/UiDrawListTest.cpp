/*
 * Checks the flat list of draw commands that UiDrawList::Build makes from a scene, and the
 * building of UI objects from JSON. The draw tests set up boxes, often on a screen twice the
 * reference size, and compare the order, rectangles, clips, colours and font sizes of the
 * commands. A custom graphic adds commands of its own, and a simple text measurer makes best-fit
 * sizes predictable. The content tests read built components back, or expect a null object for bad
 * fields.
 */
#include "engine/ui/UiDrawList.h"

#include "UiTestWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CustomGraphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasure.h"

#include <gtest/gtest.h>

using namespace vh::engine;
using vh::test::UiTestWorld;

namespace
{

// Reduces a list to the names of the source objects, in drawing order. An object with several
// commands appears several times.
std::vector<std::string> Sources(const std::vector<UiDrawCommand>& list)
{
    std::vector<std::string> names;
    for (const UiDrawCommand& cmd : list)
        names.push_back(cmd.source->Name());
    return names;
}

TEST(UiDrawList, ListsGraphicsBackToFrontAcrossCanvases)
{
    UiTestWorld world;
    GameObject* overlayObject = world.Create("Overlay");
    // The popup is created before the other boxes, but its canvas has the higher sort order, so it
    // is drawn last. Within a canvas a parent comes before its children, and they come before the
    // parent's next sibling.
    overlayObject->AddComponent<Canvas>()->m_SortOrder = 5;
    world.Box("Popup", 0, 0, 10, 10, overlayObject);
    GameObject* panel = world.Box("Panel", 0, 0, 100, 100);
    world.Box("Icon", 0, 0, 10, 10, panel);
    world.Box("Hidden", 0, 0, 10, 10, panel)->SetActive(false);
    world.Box("Later", 0, 0, 10, 10);
    EXPECT_EQ(Sources(UiDrawList::Build(world.GetScene())),
              (std::vector<std::string>{"Panel", "Icon", "Later", "Popup"}));
}

TEST(UiDrawList, CarriesFadeFillSpriteClipAndStyledText)
{
    UiTestWorld world;
    GameObject* view = world.Box("View", 0, 0, 100, 50);
    view->AddComponent<ScrollRect>();
    view->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    GameObject* bar = world.Box("Bar", 0, 0, 80, 10, view);
    auto* image = bar->GetComponent<Image>();
    image->m_FillMethod = FillMethod::Horizontal;
    image->SetFillAmount(0.25f);
    image->SetSprite({"bar", Color::Green(), Color::Clear()});
    GameObject* labelObject = world.Box("Label", 0, 20, 80, 20, view);
    // Box always adds an Image. It is switched off here so that the label yields just its text
    // command.
    labelObject->GetComponent<Image>()->SetEnabled(false);
    auto* label = labelObject->AddComponent<Text>();
    label->SetText("<color=#FFEB04>3</color> Taş");
    label->SetFontSize(16);
    // This image has no fill method, so an amount of 0 leaves it in the list. The next box is
    // dropped because its alpha is 0.
    world.Box("Empty", 0, 0, 80, 10, view)->GetComponent<Image>()->SetFillAmount(0.f);
    world.Box("Invisible", 0, 0, 80, 10, view)->GetComponent<Image>()->SetAlpha(0.f);
    Canvas::SetScreenSize({2560, 1440});

    const std::vector<UiDrawCommand> list = UiDrawList::Build(world.GetScene());
    ASSERT_EQ(Sources(list), (std::vector<std::string>{"View", "Bar", "Label", "Empty"}));
    const UiDrawCommand& barCmd = list[1];
    // The screen is twice the reference size, so the bar's 80 × 10 becomes 160 × 20 and the view's
    // 100 × 50, which clips it, becomes 200 × 100. The font size doubles in the same way, from 16
    // to 32.
    EXPECT_EQ(barCmd.rect, UiRect(0, 0, 160, 20));
    EXPECT_EQ(barCmd.clip, UiRect(0, 0, 200, 100));
    // The bar is opaque itself; the 0.5 comes from the group on the view.
    EXPECT_FLOAT_EQ(barCmd.color.a, 0.5f);
    EXPECT_EQ(barCmd.fillMethod, FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(barCmd.fillAmount, 0.25f);
    EXPECT_EQ(barCmd.sprite.m_Shape, "bar");
    const UiDrawCommand& text = list[2];
    EXPECT_EQ(text.kind, UiDrawCommand::Kind::Text);
    EXPECT_FLOAT_EQ(text.fontSize, 32.f);
    ASSERT_EQ(text.text.runs.size(), 2u);
    EXPECT_EQ(text.text.runs[1].text, " Taş");
    // The yellow of the tag is faded by the group like the untagged text.
    EXPECT_FLOAT_EQ(text.text.runs[0].color.a, 0.5f);
    EXPECT_EQ(list[3].fillMethod, FillMethod::None) << "a zero fill only hides filled images";
}

// Draws two marks of its own, each a mesh, from the rectangle it is given.
class TwoMarks : public CustomGraphic
{
public:
    // Starts from a copy of the base command, so the source, rect, clip and colour carry over and
    // only the kind and mesh are replaced. Each command gets a mesh of its own with one vertex in
    // the middle of the rect.
    void AddDrawCommands(const UiDrawCommand& base, std::vector<UiDrawCommand>& out) const override
    {
        ++asked;
        for (int i = 0; i < 2; ++i)
        {
            UiDrawCommand cmd = base;
            cmd.kind = UiDrawCommand::Kind::Mesh;
            auto mesh = std::make_shared<UiMesh>();
            mesh->vertices.push_back({base.rect.Center(), {}, UiColor32::From(base.color)});
            cmd.mesh = std::move(mesh);
            out.push_back(std::move(cmd));
        }
    }
    // Counts the calls to AddDrawCommands. Mutable because that method is const.
    mutable int asked = 0;
};

// A custom graphic's commands take its place in the order, laid out and faded like any graphic; scaled to 0
// it is not even asked.
TEST(UiDrawList, CustomGraphicsListTheirOwnCommandsInPlace)
{
    UiTestWorld world;
    world.Box("Before", 0, 0, 10, 10);
    GameObject* marksObject = world.Box("Marks", 100, 50, 40, 20);
    marksObject->GetComponent<Image>()->SetEnabled(false);
    marksObject->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* marks = marksObject->AddComponent<TwoMarks>();
    world.Box("After", 0, 0, 10, 10);
    Canvas::SetScreenSize({2560, 1440});

    std::vector<UiDrawCommand> list = UiDrawList::Build(world.GetScene());
    ASSERT_EQ(Sources(list), (std::vector<std::string>{"Before", "Marks", "Marks", "After"}));
    EXPECT_EQ(list[1].kind, UiDrawCommand::Kind::Mesh);
    EXPECT_EQ(list[1].rect, UiRect(200, 100, 80, 40));
    EXPECT_EQ(list[1].scale, Vector2(2.f));
    // The box is (200, 100, 80, 40) at scale 2, so its centre is (200 + 40, 100 + 20).
    EXPECT_EQ(list[1].mesh->vertices[0].position, Vector2(240.f, 120.f));
    // Half opacity in eight bits: 0.5 × 255 = 127.5, rounded up.
    EXPECT_EQ(list[2].mesh->vertices[0].color.a, 128);

    marksObject->GetTransform().SetLocalScale(Vector3(0.f));
    // Set back to 0 so that it counts the second build alone.
    marks->asked = 0;
    list = UiDrawList::Build(world.GetScene());
    EXPECT_EQ(Sources(list), (std::vector<std::string>{"Before", "After"}));
    EXPECT_EQ(marks->asked, 0);
    Canvas::SetScreenSize({1280, 720});
}

TEST(UiContent, LayoutsBuildFromJsonWithEveryComponent)
{
    UiTestWorld world;
    GameObject* root = world.Build(R"({"name": "Window", "components": [
            {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_SizeDelta": [-40, -40]},
            {"type": "CanvasGroup", "m_Alpha": 0.9},
            {"type": "Image", "m_Color": "#202020CC", "m_Sprite": {"shape": "panel", "accent": "#FFEB04"}}],
        "children": [
            {"name": "Title", "components": [{"type": "RectTransform"},
                {"type": "Text", "m_Text": "Envanter", "m_FontSize": 24, "m_Alignment": 4}]},
            {"name": "Close", "components": [{"type": "RectTransform"}, {"type": "Image"},
                {"type": "Button", "m_Interactable": false}]},
            {"name": "List", "components": [{"type": "RectTransform"}, {"type": "ScrollRect", "m_Content": "Rows"}],
             "children": [{"name": "Rows", "components": [{"type": "RectTransform"},
                 {"type": "LayoutGroup", "m_Type": 1, "m_CellSize": [64, 64], "m_FitHeight": true}]}]}]})",
                                   world.canvasObject);
    ASSERT_NE(root, nullptr);
    // The anchors span the whole 1280 × 720 canvas and the size delta takes 40 off each axis,
    // leaving 1240 × 680. The default centred pivot splits the 40 into 20 on each side.
    EXPECT_EQ(root->GetComponent<RectTransform>()->ScreenRect(), UiRect(20, 20, 1240, 680));
    EXPECT_EQ(root->GetComponent<Image>()->GetSprite().m_Shape, "panel");
    EXPECT_EQ(root->GetTransform().Find("Title")->GetGameObject().GetComponent<Text>()->GetText(), "Envanter");
    auto* scroll = root->GetTransform().Find("List")->GetGameObject().GetComponent<ScrollRect>();
    // The scroll rect refers to its content by name, and that object is described only later in
    // the JSON, among the children.
    ASSERT_TRUE(scroll->m_Content);
    EXPECT_EQ(scroll->m_Content->GetGameObject().Name(), "Rows");
}

// One bad field is enough to refuse the whole object: a misspelt key inside a sprite, a font size
// of 0 or a layout type of 7. The message gives the path down to the nested field, so the
// misspelling can be found.
TEST(UiContent, BadFieldsAreReported)
{
    UiTestWorld world;
    EXPECT_EQ(world.Build(R"({"name": "X", "components": [{"type": "Image", "m_Sprite": {"shap": "x"}}]})"), nullptr);
    EXPECT_EQ(world.Build(R"({"name": "Y", "components": [{"type": "Text", "m_FontSize": 0}]})"), nullptr);
    EXPECT_EQ(world.Build(R"({"name": "Z", "components": [{"type": "LayoutGroup", "m_Type": 7}]})"), nullptr);
    EXPECT_TRUE(
        world.Log().Contains(vh::engine::LogLevel::Error,
                             "test: object '/X', component 'Image', field 'm_Sprite', field 'shap': no such field"));
}

} // namespace

namespace
{

// Every character is half the font size wide and a line is one font size high.
TextExtent HalfEm(const StyledText& text, float fontSize, float lineSpacing, float)
{
    TextExtent extent;
    for (const TextRun& run : text.runs)
        extent.width += 0.5f * fontSize * static_cast<float>(run.text.size());
    extent.height = fontSize * lineSpacing * static_cast<float>(text.lineCount);
    return extent;
}

TEST(UiDrawList, ABestFitTextIsDrawnAtTheLargestSizeThatFits)
{
    // The measurer is shared by the whole process, so it is installed before the text is measured
    // and taken out again at the end; other tests would otherwise measure with it.
    TextMeasure::Install(&HalfEm);
    UiTestWorld world;
    GameObject* label = world.Box("Label", 0, 0, 100, 40);
    label->GetComponent<Image>()->SetEnabled(false);
    auto* text = label->AddComponent<Text>();
    text->SetText("ABCDEFGHIJ");
    text->SetFontSize(40);
    text->m_BestFit = true;
    text->m_MinFontSize = 12;
    // Ten characters in 100 units: 20 fits, 21 does not. The canvas's scale applies after the fit.
    std::vector<UiDrawCommand> list = UiDrawList::Build(world.GetScene());
    ASSERT_EQ(list.size(), 1u);
    // At 20 the width is 10 × 0.5 × 20 = 100, exactly the box; at 21 it would be 105.
    EXPECT_FLOAT_EQ(list[0].fontSize, 20.f);
    Canvas::SetScreenSize({2560, 1440});
    list = UiDrawList::Build(world.GetScene());
    EXPECT_FLOAT_EQ(list[0].fontSize, 40.f);
    Canvas::SetScreenSize({1280, 720});

    text->SetText("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // Even at 12 the 26 letters need 26 × 6 = 156 units, so the minimum is used although the text
    // overflows.
    EXPECT_EQ(text->DrawnFontSize({100, 40}), 12) << "nothing fits: the smallest size";
    text->SetText("AB");
    // Two letters at 40 are 40 wide, so the set font size is kept; it is also the upper limit of
    // the fit.
    EXPECT_EQ(text->DrawnFontSize({100, 40}), 40);
    text->m_BestFit = false;
    text->SetText("ABCDEFGHIJ");
    // Without best fit the set size stands, even though ten letters at 40 need 200 units.
    EXPECT_EQ(text->DrawnFontSize({100, 40}), 40);
    TextMeasure::Install({});
}

} // namespace
