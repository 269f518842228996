#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vh::engine
{
class GameObject;
class Image;
class Text;
} // namespace vh::engine

namespace vh
{

class CustomBuildingMenu;
class CustomGenericPart;
class UICircularButton;

// The radial build menu: categories of buttons on a circle, a wedge that follows the finger (or the mouse,
// through a virtual pointer while the pointer is locked), captions in the current language, and the actions
// behind the buttons. Screen y points down: a direction is (x − cx, cy − y), and the layout and the wedge are
// written for that.
class UICircularMenu : public engine::Component
{
public:
    struct Category
    {
        std::string Name;
        engine::Ref<engine::GameObject> Content;
        engine::Ref<engine::Text> NavigationText;
        std::vector<engine::Ref<UICircularButton>> Buttons;
    };

    static constexpr float kBlendSpeed = 15.f;
    static constexpr float kFillStep = 0.2f;

    std::vector<Category> Categories;
    Category* CurrentCategory = nullptr;
    int DefaultCategoryIndex = 0;
    int Controller = 0;
    std::string GamepadInputAxisX = "Mouse X";
    std::string GamepadInputAxisY = "Mouse Y";
    float ButtonSpacing = 160.f;
    engine::Ref<engine::Image> Selection;
    engine::Color ButtonNormalColor = engine::Color::White();
    engine::Color ButtonHoverColor{1.f, 0.8f, 0.2f, 1.f};
    int Elements = 0;
    float Fill = 0.f;
    engine::Ref<UICircularButton> SelectedSeg;
    engine::Ref<CustomBuildingMenu> m_Menu;

    UICircularMenu() = default;
    UICircularMenu(const UICircularMenu&) = delete;

    void Configure(const engine::Config& config) override;
    void Start() override;
    void Update() override;

    void ChangeIndex(const std::string& name);
    void IndexDegisHammer();
    void IndexDegisPlan();
    void IndexDegisItem(const std::string& itemName);
    void SelectPart(const std::string& name);
    void DestroyPart();
    void RepairPart();
    void UpgradePart(int appearanceIndex);
    void WindowKapatFunction();
    // Runs one action by its operation name; false (logged) for an unknown one.
    bool Invoke(const std::string& operation, const std::string& name, int index);

    // Angles as written in the buttons' names: shortest form, the same in every locale.
    static std::string AngleName(float degrees);
    static std::optional<float> ReadAngle(std::string_view name);
    // The direction's angle: 0 up, clockwise positive, 0 to below 360; `direction` has y pointing up.
    static float DirectionAngle(const engine::Vector2& direction);
    // Where button i of n sits, in the canvas' y-down units, and its angle.
    static engine::Vector2 ButtonPosition(float spacing, float angleDegrees);
    static float ButtonAngle(int index, int count);
    static float BlendFactor(float deltaTime) { return std::min(deltaTime * kBlendSpeed, 1.f); }

    // Moves the pointer direction as the player would (console, tests): y up.
    void SetDirection(const engine::Vector2& direction) { m_ForcedDirection = direction; }
    void ReleaseFirstTouch() { m_ForcedRelease = true; }
    float WedgeAngle() const { return m_WedgeAngle; }
    float CurrentAngle() const { return m_CurrentAngle; }
    bool WindowOpen() const;
    void ResetVirtualPointer() { m_VirtualPointer = engine::Vector2(0.f); }
    UICircularButton* FindButton(std::string_view caption) const;

private:
    void Layout();
    CustomGenericPart* TargetedCustomPart() const;
    engine::Vector2 Direction();
    bool FirstTouchEnded() const;

    std::optional<engine::Vector2> m_ForcedDirection;
    bool m_ForcedRelease = false;
    engine::Vector2 m_VirtualPointer{0.f};
    float m_WedgeAngle = 0.f;
    float m_CurrentAngle = 0.f;
};

} // namespace vh
