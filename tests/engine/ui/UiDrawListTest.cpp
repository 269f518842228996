#include "engine/ui/UiDrawList.h"

#include "UiTestWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace vh::engine;
using vh::test::UiTestWorld;

namespace
{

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
    labelObject->GetComponent<Image>()->SetEnabled(false);
    auto* label = labelObject->AddComponent<Text>();
    label->SetText("<color=#FFEB04>3</color> Taş");
    label->SetFontSize(16);
    world.Box("Empty", 0, 0, 80, 10, view)->GetComponent<Image>()->SetFillAmount(0.f);
    world.Box("Invisible", 0, 0, 80, 10, view)->GetComponent<Image>()->SetAlpha(0.f);
    Canvas::SetScreenSize({2560, 1440});

    const std::vector<UiDrawCommand> list = UiDrawList::Build(world.GetScene());
    ASSERT_EQ(Sources(list), (std::vector<std::string>{"View", "Bar", "Label", "Empty"}));
    const UiDrawCommand& barCmd = list[1];
    EXPECT_EQ(barCmd.rect, UiRect(0, 0, 160, 20));
    EXPECT_EQ(barCmd.clip, UiRect(0, 0, 200, 100));
    EXPECT_FLOAT_EQ(barCmd.color.a, 0.5f);
    EXPECT_EQ(barCmd.fillMethod, FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(barCmd.fillAmount, 0.25f);
    EXPECT_EQ(barCmd.sprite.m_Shape, "bar");
    const UiDrawCommand& text = list[2];
    EXPECT_EQ(text.kind, UiDrawCommand::Kind::Text);
    EXPECT_FLOAT_EQ(text.fontSize, 32.f);
    ASSERT_EQ(text.text.runs.size(), 2u);
    EXPECT_EQ(text.text.runs[1].text, " Taş");
    EXPECT_FLOAT_EQ(text.text.runs[0].color.a, 0.5f);
    EXPECT_EQ(list[3].fillMethod, FillMethod::None) << "a zero fill only hides filled images";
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
    EXPECT_EQ(root->GetComponent<RectTransform>()->ScreenRect(), UiRect(20, 20, 1240, 680));
    EXPECT_EQ(root->GetComponent<Image>()->GetSprite().m_Shape, "panel");
    EXPECT_EQ(root->GetTransform().Find("Title")->GetGameObject().GetComponent<Text>()->GetText(), "Envanter");
    auto* scroll = root->GetTransform().Find("List")->GetGameObject().GetComponent<ScrollRect>();
    ASSERT_TRUE(scroll->m_Content);
    EXPECT_EQ(scroll->m_Content->GetGameObject().Name(), "Rows");
}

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
