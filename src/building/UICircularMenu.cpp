/*
 * Runs a radial menu whose selection is found by comparing angles. Start collects each category's
 * buttons, and ChangeIndex shows one category and lays it out, writing each button's angle into
 * its object's name. Update turns the pointer, gamepad or forced direction into an angle, reads
 * the names back to find the nearest button, eases the wedge and the colours towards it, and
 * presses it on release. The press comes back through Invoke, which drives the builder, the
 * category or the building menu. CurrentCategory points into Categories, so that vector must keep
 * its storage once a category is chosen.
 */
#include "building/UICircularMenu.h"

#include "building/CustomBuildingMenu.h"
#include "building/CustomGenericPart.h"
#include "building/UICircularButton.h"
#include "core/GameController.h"
#include "core/PlayerEventHandler.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "persistence/SettingsStore.h"
#include "platform/buildkit/BuildPart.h"
#include "platform/buildkit/Builder.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace vh
{
namespace
{
platform::Builder* KitBuilder(engine::Scene& scene) { return platform::Builder::Instance(scene); }
} // namespace

void UICircularMenu::Configure(const engine::Config& c)
{
    if (const nlohmann::json* list = c.List("Categories", "a list of {\"Name\", \"Content\", \"NavigationText\"}"))
    {
        // Sized up front so that each entry is filled in place. Buttons stays empty here; Start
        // collects it from the children of Content.
        Categories.assign(list->size(), Category());
        for (std::size_t i = 0; i < list->size(); ++i)
        {
            const engine::Config e = c.Element((*list)[i], "field 'Categories', category " + std::to_string(i));
            e.ReadRequired("Name", Categories[i].Name);
            e.ReadRef("Content", Categories[i].Content);
            e.ReadRef("NavigationText", Categories[i].NavigationText);
            for (const std::string& f : e.UnreadFields())
                e.Fail(f, "no such field");
        }
    }
    c.Read("Controller", Controller);
    c.Read("GamepadInputAxisX", GamepadInputAxisX);
    c.Read("GamepadInputAxisY", GamepadInputAxisY);
    c.Read("ButtonSpacing", ButtonSpacing);
    c.ReadRef("Selection", Selection);
    c.Read("ButtonNormalColor", ButtonNormalColor);
    c.Read("ButtonHoverColor", ButtonHoverColor);
    c.ReadRef("m_Menu", m_Menu);
}

// A configured m_Menu wins over the parent lookup. Children that are active now and carry a
// UICircularButton are taken in child order, which decides their angles; activating a child later
// does not add it. The first category is then opened, whatever DefaultCategoryIndex held.
void UICircularMenu::Start()
{
    if (!m_Menu)
        m_Menu = engine::Ref<CustomBuildingMenu>(GetGameObject().GetComponentInParent<CustomBuildingMenu>());
    for (Category& category : Categories)
    {
        engine::GameObject* content = category.Content.Get();
        if (!content)
            continue;
        category.Buttons.clear();
        for (engine::Transform* child : content->GetTransform().Children())
            if (child->GetGameObject().ActiveSelf())
                if (UICircularButton* button = child->GetGameObject().GetComponent<UICircularButton>())
                    category.Buttons.emplace_back(button);
    }
    if (!Categories.empty())
        ChangeIndex(Categories.front().Name);
}

// Writes the shortest text that reads back as the same float, 45 as "45" for example, so the angle
// survives the trip through the object's name to ReadAngle.
std::string UICircularMenu::AngleName(float degrees)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, degrees);
    return std::string(buffer, result.ptr);
}

// The whole name must be a number: an empty name or one with trailing characters gives nullopt,
// and Update then leaves that button out of the selection.
std::optional<float> UICircularMenu::ReadAngle(std::string_view name)
{
    float value = 0.f;
    const auto result = std::from_chars(name.data(), name.data() + name.size(), value);
    if (result.ec != std::errc() || result.ptr != name.data() + name.size())
        return std::nullopt;
    return value;
}

float UICircularMenu::DirectionAngle(const engine::Vector2& direction)
{
    // Passing x before y measures from straight up and turns clockwise: (1, 0) gives 90, and (-1,
    // 0) gives -90, which becomes 270.
    float angle = std::atan2(direction.x, direction.y) * engine::Math::Rad2Deg;
    if (angle < 0.f)
        angle += 360.f;
    return angle;
}

// Puts each button in the middle of its sector: for four buttons half is 45 and the angles are 45,
// 135, 225 and 315. The count must not be zero, which Layout checks before it calls.
float UICircularMenu::ButtonAngle(int index, int count)
{
    const float half = 180.f / float(count);
    float angle = half * float(2 * index + 1);
    if (angle > 360.f)
        angle -= 360.f;
    return angle;
}

engine::Vector2 UICircularMenu::ButtonPosition(float spacing, float angleDegrees)
{
    // Angle 0 becomes -90 degrees and lands at (0, -spacing); angle 90 lands at (spacing, 0), to
    // the right.
    const float r = (angleDegrees - 90.f) * engine::Math::Deg2Rad;
    // y grows downwards on the canvas: straight up is −spacing.
    return {spacing * std::cos(r), spacing * std::sin(r)};
}

// The first category with this name is shown and the others are hidden; a name that matches none
// leaves everything as it was. CurrentCategory has to be set before Layout, which works on it.
void UICircularMenu::ChangeIndex(const std::string& name)
{
    int found = -1;
    for (std::size_t i = 0; i < Categories.size(); ++i)
        if (Categories[i].Name == name)
        {
            found = int(i);
            break;
        }
    if (found < 0)
        return;
    for (std::size_t i = 0; i < Categories.size(); ++i)
        if (int(i) != found)
            if (engine::GameObject* content = Categories[i].Content.Get())
                content->SetActive(false);
    DefaultCategoryIndex = found;
    CurrentCategory = &Categories[std::size_t(found)];
    if (engine::GameObject* content = CurrentCategory->Content.Get())
        content->SetActive(true);
    Layout();
}

void UICircularMenu::Layout()
{
    if (!CurrentCategory)
        return;
    const int n = int(CurrentCategory->Buttons.size());
    if (n == 0)
        return;
    // A null button still counts here and leaves its slot empty, so the other angles stay in step
    // with Fill, which is 0.25 for four slots.
    Elements = n;
    Fill = 1.f / float(n);
    for (int i = 0; i < n; ++i)
    {
        UICircularButton* button = CurrentCategory->Buttons[std::size_t(i)].Get();
        if (!button)
            continue;
        const float angle = ButtonAngle(i, n);
        engine::GameObject& object = button->GetGameObject();
        if (auto* rect = object.GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition(ButtonPosition(ButtonSpacing, angle));
        object.GetTransform().SetLocalScale(engine::Vector3(1.f));
        object.SetName(AngleName(angle));
    }
}

void UICircularMenu::IndexDegisHammer() { ChangeIndex("Main Menu"); }
void UICircularMenu::IndexDegisPlan() { ChangeIndex("Sub Build"); }

void UICircularMenu::IndexDegisItem(const std::string& itemName)
{
    SelectPart(itemName);
    engine::Log::Info(itemName);
}

// The three steps are independent: without a builder or a local player, the calls on the building
// menu at the end still run.
void UICircularMenu::SelectPart(const std::string& name)
{
    if (platform::Builder* builder = KitBuilder(GetScene()))
    {
        builder->ChangeMode(platform::BuildMode::Placement);
        builder->SelectPrefab(name);
    }
    if (GameController* game = GameController::Instance())
        if (PlayerEventHandler* player = game->LocalPlayer())
            player->SelectBuildable.TryStop();
    if (CustomBuildingMenu* menu = m_Menu.Get())
    {
        menu->WindowKapat();
        menu->BuildObjectAc();
    }
}

void UICircularMenu::DestroyPart()
{
    if (platform::Builder* builder = KitBuilder(GetScene()))
        builder->ChangeMode(platform::BuildMode::Destruction);
    if (CustomBuildingMenu* menu = m_Menu.Get())
    {
        menu->WindowKapat();
        menu->BuildObjectAc();
    }
}

// Refresh runs before TargetedPart is read. Null covers a missing builder, no target, and a target
// without a CustomGenericPart; RepairPart and UpgradePart then do nothing.
CustomGenericPart* UICircularMenu::TargetedCustomPart() const
{
    platform::Builder* builder = KitBuilder(GetScene());
    if (!builder)
        return nullptr;
    builder->Refresh();
    platform::BuildPart* target = builder->TargetedPart();
    return target ? target->GetGameObject().GetComponent<CustomGenericPart>() : nullptr;
}

void UICircularMenu::RepairPart()
{
    // A repair passes the appearance index the part already has, or 0 when it has no Part, so it
    // does not ask for a different look.
    if (CustomGenericPart* part = TargetedCustomPart())
        part->RepairPartByAppearanceIndex(part->Part() ? part->Part()->m_AppearanceIndex : 0);
}

void UICircularMenu::UpgradePart(int appearanceIndex)
{
    if (CustomGenericPart* part = TargetedCustomPart())
        part->UpgradePartByAppearanceIndex(appearanceIndex);
}

void UICircularMenu::WindowKapatFunction()
{
    if (CustomBuildingMenu* menu = m_Menu.Get())
        menu->WindowKapat();
}

// True means the operation was recognised, not that it had an effect: ChangeIndex with an unknown
// category still returns true. A new operation also has to be added to kOperations in
// UICircularButton.cpp, or Configure rejects buttons that use it.
bool UICircularMenu::Invoke(const std::string& operation, const std::string& name, int index)
{
    if (operation == "ChangeIndex")
        ChangeIndex(name);
    else if (operation == "IndexDegisHammer")
        IndexDegisHammer();
    else if (operation == "IndexDegisPlan")
        IndexDegisPlan();
    else if (operation == "IndexDegisItem")
        IndexDegisItem(name);
    else if (operation == "SelectPart")
        SelectPart(name);
    else if (operation == "DestroyPart")
        DestroyPart();
    else if (operation == "RepairPart")
        RepairPart();
    else if (operation == "UpgradePart")
        UpgradePart(index);
    else if (operation == "WindowKapatFunction")
        WindowKapatFunction();
    else
    {
        engine::Log::Warning("UICircularMenu: no operation '" + operation + "'");
        return false;
    }
    return true;
}

bool UICircularMenu::WindowOpen() const
{
    const CustomBuildingMenu* menu = m_Menu.Get();
    return menu && menu->WindowOpen();
}

// The sources are tried in order: a forced direction, which stays in effect on later frames, then
// the gamepad axes when Controller is not 0, then the pointer. Each returns y pointing up, as
// DirectionAngle expects.
engine::Vector2 UICircularMenu::Direction()
{
    if (m_ForcedDirection)
        return *m_ForcedDirection;
    if (Controller != 0)
        return {engine::Input::GetAxis(GamepadInputAxisX), engine::Input::GetAxis(GamepadInputAxisY)};
    engine::InputSystem* input = engine::Input::System();
    if (!input)
        return engine::Vector2(0.f);
    if (input->PointerLocked())
    {
        // The locked pointer stays at the centre: the mouse moves a pointer of the menu's own.
        const engine::Vector2 d = input->PointerDelta();
        m_VirtualPointer += engine::Vector2(d.x, -d.y);
        // Capping the length means a long push one way need not be undone before the direction can
        // change. The floor of 1 also keeps normalize away from a zero vector, since it runs just
        // for lengths above reach.
        const float reach = std::max(ButtonSpacing, 1.f);
        if (glm::length(m_VirtualPointer) > reach)
            m_VirtualPointer = glm::normalize(m_VirtualPointer) * reach;
        return m_VirtualPointer;
    }
    const engine::Vector2 centre = engine::Canvas::ScreenSize() * 0.5f;
    engine::Vector2 at = input->PointerPosition();
    if (!input->Touches().empty())
        at = input->Touches().front().position;
    return {at.x - centre.x, centre.y - at.y};
}

// While there are touches, the first one alone decides and the mouse button is ignored; the mouse
// counts when the touch list is empty.
bool UICircularMenu::FirstTouchEnded() const
{
    if (m_ForcedRelease)
        return true;
    engine::InputSystem* input = engine::Input::System();
    if (!input)
        return false;
    if (!input->Touches().empty())
    {
        const engine::Touch& first = input->Touches().front();
        return first.phase == engine::TouchPhase::Ended;
    }
    return input->GetKeyUp(engine::KeyCode::Mouse0);
}

UICircularButton* UICircularMenu::FindButton(std::string_view caption) const
{
    if (!CurrentCategory)
        return nullptr;
    for (const auto& ref : CurrentCategory->Buttons)
        if (UICircularButton* b = ref.Get(); b && (b->Text == caption || b->TextTR == caption))
            return b;
    return nullptr;
}

void UICircularMenu::Update()
{
    const float dt = engine::Time::Delta();
    // This runs before the window check so that placement ends with the window closed too, as soon
    // as the previewed part lacks its required items. A preview without a CustomGenericPart skips
    // the rest of the frame.
    if (platform::Builder* builder = KitBuilder(GetScene());
        builder && builder->Mode() == platform::BuildMode::Placement)
    {
        platform::BuildPart* preview = builder->Preview();
        CustomGenericPart* part = preview ? preview->GetGameObject().GetComponent<CustomGenericPart>() : nullptr;
        if (!part)
            return;
        if (!part->HasRequiredPlacementItems())
            builder->ChangeMode(platform::BuildMode::None);
    }
    if (!WindowOpen() || !CurrentCategory)
    {
        // A forced release that arrives while the window is closed is dropped here, so it cannot
        // press a button when the window next opens.
        m_ForcedRelease = false;
        return;
    }
    // Covers a fifth of the remaining gap per frame, independent of the frame time: from 1 towards
    // 0.25 the first step gives 0.85.
    if (engine::Image* wedge = Selection.Get())
        wedge->SetFillAmount(wedge->FillAmount() + (Fill - wedge->FillAmount()) * kFillStep);

    m_CurrentAngle = DirectionAngle(Direction());
    float best = 9999.f;
    UICircularButton* selected = nullptr;
    for (const auto& ref : CurrentCategory->Buttons)
    {
        UICircularButton* button = ref.Get();
        if (!button)
            continue;
        button->StepPulse(dt);
        button->GetGameObject().GetTransform().SetLocalScale(engine::Vector3(button->PulseScale()));
        const std::optional<float> angle = ReadAngle(button->GetGameObject().Name());
        if (!angle)
            continue;
        // A plain difference is enough without wrapping at 360: Layout centres the buttons in
        // sectors that tile 0 to 360, so the nearest centre is that of the sector holding the
        // angle. On a tie the earlier button wins.
        const float distance = std::fabs(*angle - m_CurrentAngle);
        if (distance < best)
        {
            best = distance;
            selected = button;
        }
    }
    SelectedSeg = engine::Ref<UICircularButton>(selected);
    // At 60 frames a second this is about 0.25; from 1/15 s upwards it is 1 and the wedge and
    // colours jump straight to their goal.
    const float blend = BlendFactor(dt);
    if (selected)
    {
        const float selectedAngle = ReadAngle(selected->GetGameObject().Name()).value_or(0.f);
        const float fill = Selection ? Selection->FillAmount() : Fill;
        // Clockwise on a y-down canvas: the positive turn about the view axis.
        const float target = selectedAngle - fill * 180.f;
        if (engine::Image* wedge = Selection.Get())
        {
            engine::Transform& t = wedge->GetTransform();
            const engine::Quaternion goal =
                glm::angleAxis(target * engine::Math::Deg2Rad, engine::Vector3(0.f, 0.f, 1.f));
            t.SetLocalRotation(glm::slerp(t.LocalRotation(), goal, blend));
            m_WedgeAngle = glm::degrees(glm::roll(t.LocalRotation()));
        }
        else
            m_WedgeAngle = target;
    }
    for (const auto& ref : CurrentCategory->Buttons)
        if (UICircularButton* button = ref.Get())
            if (engine::Image* icon = button->Icon.Get())
                icon->SetColor(engine::Color::Lerp(icon->GetColor(),
                                                   button == selected ? ButtonHoverColor : ButtonNormalColor, blend));
    if (selected)
        if (engine::Text* caption = CurrentCategory->NavigationText.Get())
            caption->SetText(SettingsStore::IsTurkish() ? selected->TextTR : selected->Text);
    if (FirstTouchEnded() && selected)
    {
        // The forced release is cleared first so that it fires once, and the press comes last
        // because its actions may change CurrentCategory, which the loops above walk.
        m_ForcedRelease = false;
        selected->Press(*this);
        return;
    }
    m_ForcedRelease = false;
}

} // namespace vh
