/*
 * Reads a circular menu button from its config, checks the operations it names, and turns a press
 * into calls on the menu. Configure fills Actions; Press starts the pulse timer and replays them
 * in order through UICircularMenu::Invoke. The menu's Update steps that timer and applies the
 * resulting scale while the window is open.
 */
#include "building/UICircularButton.h"

#include "building/UICircularMenu.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

#include <array>
#include <nlohmann/json.hpp>

namespace vh
{
namespace
{
// These names have to match the ones UICircularMenu::Invoke compares against: a name listed only
// here would pass Configure and then be refused, with a warning, on the press.
constexpr std::array<const char*, 9> kOperations = {
    "ChangeIndex", "IndexDegisHammer", "IndexDegisPlan", "IndexDegisItem",      "SelectPart",
    "DestroyPart", "RepairPart",       "UpgradePart",    "WindowKapatFunction",
};
} // namespace

bool UICircularButton::KnownOperation(const std::string& name)
{
    for (const char* known : kOperations)
        if (name == known)
            return true;
    return false;
}

void UICircularButton::Configure(const engine::Config& c)
{
    c.Read("Text", Text);
    c.Read("TextTR", TextTR);
    c.ReadRef("Icon", Icon);
    c.Read("m_PressAnimation", m_PressAnimation);
    if (const nlohmann::json* list = c.List("Actions", "a list of {\"m_Operation\", \"m_Name\", \"m_Index\"}"))
    {
        Actions.clear();
        for (std::size_t i = 0; i < list->size(); ++i)
        {
            const engine::Config e = c.Element((*list)[i], "field 'Actions', action " + std::to_string(i));
            CircularAction& action = Actions.emplace_back();
            e.ReadRequired("m_Operation", action.m_Operation);
            e.Read("m_Name", action.m_Name);
            e.Read("m_Index", action.m_Index);
            for (const std::string& f : e.UnreadFields())
                e.Fail(f, "no such field");
            // The name is required for just the three operations to which Invoke hands m_Name; the
            // others ignore it.
            if (!KnownOperation(action.m_Operation))
                e.Fail("m_Operation", "no circular menu operation \"" + action.m_Operation + "\"");
            else if ((action.m_Operation == "SelectPart" || action.m_Operation == "IndexDegisItem" ||
                      action.m_Operation == "ChangeIndex") &&
                     action.m_Name.empty())
                e.Fail("m_Name", "the operation needs a name");
        }
    }
}

void UICircularButton::Press(UICircularMenu& menu)
{
    m_PulseLeft = kPulseTime;
    // The actions may close the menu or change its category: run a copy.
    const std::vector<CircularAction> actions = Actions;
    for (const CircularAction& action : actions)
        menu.Invoke(action.m_Operation, action.m_Name, action.m_Index);
}

float UICircularButton::PulseScale() const
{
    if (m_PulseLeft <= 0.f)
        return 1.f;
    const float t = 1.f - m_PulseLeft / kPulseTime; // 0 → 1
    // A triangle that peaks halfway: with 0.075 s left t is 0.5, up is 1 and the scale is 1.2;
    // with 0.0375 s left t is 0.75, up is 0.5 and the scale is 1.1.
    const float up = t < 0.5f ? t * 2.f : (1.f - t) * 2.f;
    return 1.f + (kPulseScale - 1.f) * up;
}

void UICircularButton::StepPulse(float deltaTime)
{
    if (m_PulseLeft > 0.f)
        m_PulseLeft = std::max(0.f, m_PulseLeft - deltaTime);
}

} // namespace vh
