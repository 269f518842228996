/*
 * Builds UI objects from code: a canvas root, then covers, boxes, labels and buttons as children
 * of a given parent. Each child is created in its parent's scene and gets a RectTransform plus the
 * component it shows; PushButton is put together from Box and Label. What is not set here keeps
 * the component's default, so boxes and labels are anchored at their parent's centre.
 */
#include "engine/ui/UiBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace vh::engine
{

GameObject* UiBuilder::Overlay(Scene& scene, const std::string& name, int sortOrder)
{
    GameObject* root = scene.CreateObject(name);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->m_SortOrder = sortOrder;
    canvas->m_ReferenceResolution = {1280.f, 720.f};
    canvas->m_MatchWidthOrHeight = 0.5f;
    return root;
}

GameObject* UiBuilder::Cover(GameObject& parent, const std::string& name, const Color& color)
{
    GameObject* go = parent.GetScene().CreateObject(name, &parent.GetTransform());
    auto* rect = go->AddComponent<RectTransform>();
    rect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    // Between stretched anchors the size delta is added to the parent's size. The default of 100
    // would make the cover stick out 50 units on each side.
    rect->SetSizeDelta({0.f, 0.f});
    go->AddComponent<Image>()->SetColor(color);
    return go;
}

GameObject* UiBuilder::Box(GameObject& parent, const std::string& name, const Vector2& size, const Vector2& offset,
                           const Color& color)
{
    GameObject* go = parent.GetScene().CreateObject(name, &parent.GetTransform());
    auto* rect = go->AddComponent<RectTransform>();
    rect->SetSizeDelta(size);
    // The offset runs from the parent's centre with y downwards, so {0, 50} puts the box's centre
    // 50 units below it.
    rect->SetAnchoredPosition(offset);
    auto* image = go->AddComponent<Image>();
    image->SetColor(color);
    // A box is no raycast target by itself; PushButton turns that back on for its own.
    image->SetRaycastTarget(false);
    return go;
}

Text* UiBuilder::Label(GameObject& parent, const std::string& name, const std::string& text, int fontSize,
                       const Vector2& size, const Vector2& offset, const Color& color, TextAlignment alignment)
{
    GameObject* go = parent.GetScene().CreateObject(name, &parent.GetTransform());
    auto* rect = go->AddComponent<RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(offset);
    auto* label = go->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->m_Alignment = alignment;
    label->m_Bold = true;
    // Tags are off, so a text holding something like "<b>" appears as written.
    label->m_RichText = false;
    label->SetColor(color);
    return label;
}

Button* UiBuilder::PushButton(GameObject& parent, const std::string& name, const std::string& caption,
                              const Vector2& size, const Vector2& offset, const Color& color,
                              std::function<void()> onClick)
{
    GameObject* go = Box(parent, name, size, offset, color);
    // Box switched this off, and the button's image has to be a raycast target for the pointer to
    // hit it.
    go->GetComponent<Image>()->SetRaycastTarget(true);
    go->GetComponent<Image>()->SetSprite({"rounded", Color::White(), Color::Clear()});
    auto* button = go->AddComponent<Button>();
    button->AddClickListener(std::move(onClick));
    // The caption has the button's size and no offset, so it covers the button exactly. A label is
    // not a raycast target by default, so presses reach the image behind it.
    Text* label = Label(*go, "Caption", caption, 30, size, {0.f, 0.f});
    // Label makes fixed-size text, so fitting is switched on afterwards: the caption starts at 30
    // and shrinks to 14 at the least, even if it is still too long then.
    label->m_BestFit = true;
    label->m_MinFontSize = 14;
    return button;
}

} // namespace vh::engine
