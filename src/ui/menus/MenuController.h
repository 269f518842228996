#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vh::engine
{
class GameObject;
class Scene;
} // namespace vh::engine

namespace vh
{

class LabelSet;
class SettingsRows;

// What the console reads and drives on either menu controller (`Menu` in the main menu, `ExtraMenu` in the
// game scene): its operations by its registered type name, its labels, settings and panels.
class MenuController
{
public:
    virtual ~MenuController() = default;

    // The name its operations are registered under ("Menu").
    virtual const char* ControllerType() const = 0;
    virtual SettingsRows& Rows() = 0;
    virtual const LabelSet& Labels() const = 0;
    // The controller's panels by field name; null where the content gave none.
    virtual std::vector<std::pair<std::string, const engine::GameObject*>> Panels() const = 0;
    virtual int CoinBalance() const = 0;

    // The controller of the scene's menu, or nullptr.
    static MenuController* Find(engine::Scene& scene);
};

} // namespace vh
