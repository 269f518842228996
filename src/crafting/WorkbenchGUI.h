#pragma once

#include "core/ListenerHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <string>

namespace vh::engine
{
class Image;
class Text;
} // namespace vh::engine

namespace vh
{

class Workbench;

// The workbench window's own part: it answers OpenWorkbench (state Workbench) and shows the repair area of
// the anvil panel with the same texts and colours. A workbench has no repair slots, so that area always asks
// for an item.
class WorkbenchGUI : public engine::Component
{
public:
    engine::Ref<engine::Text> m_RequiredItemsText;
    engine::Color m_HasEnoughColor{1.f, 0.922f, 0.016f, 1.f};
    engine::Color m_NotEnoughColor{1.f, 0.f, 0.f, 1.f};
    engine::Ref<engine::Image> m_ProgressBar;
    std::string m_EnoughHex;
    std::string m_NotEnoughHex;
    engine::Ref<Workbench> m_CurrentWorkbench;

    WorkbenchGUI() = default;
    WorkbenchGUI(const WorkbenchGUI&) = delete;

    void Configure(const engine::Config& config) override;
    void Start() override;
    void OnDestroy() override;

    bool Try_OpenWorkbench(Workbench* workbench);
    // The repair button of the workbench window: there is nothing to repair at a workbench.
    void On_ButtonClicked() {}

private:
    void RefreshText();

    ListenerHandle m_StateChanged;
};

} // namespace vh
