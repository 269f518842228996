#pragma once

#include "engine/core/Object.h"
#include "engine/core/OperationRegistry.h"
#include "ui/localisation/LabelSet.h"
#include "ui/localisation/Language.h"
#include "ui/settings/ComfortRows.h"
#include "ui/settings/ControlsPage.h"

#include <string>
#include <vector>

namespace vh::engine
{
class Component;
class Config;
class GameObject;
} // namespace vh::engine

namespace vh
{

// The pages a menu's settings panel opens beside the design's rows ("MORE SETTINGS"): the comfort rows and
// the controls page. A menu controller owns one, configures it from its own content fields, starts it when it
// starts, and publishes its operations under its own type name:
//   OpenComfort, CloseComfort     from the settings panel to the comfort panel and back
//   EditTouchLayout               the touch controls' edit mode: the scene's own controls, or (the main menu
//                                 has none) a copy of "TouchControls" that presses nothing
//   ShowComfortPage, ShowControlsPage
//   GeriAyarlar<Key>, IleriAyarlar<Key> for every comfort setting (ComfortRows)
//   BindKeyboard N, BindGamepad N, NextControlsPage, PreviousControlsPage, KeepOldBinding, TakeNewBinding,
//   CancelBinding, ResetBindings (ControlsPage)
// Content fields: "ComfortPanel", "ComfortPage", "ControlsPage", "ComfortSettingsPanel" (the panel it was
// opened from), "ComfortTabButton" and "ControlsTabButton" (the tab of the page shown is lit),
// "ComfortHideWhileEditing" (what must not cover the touch controls while they are laid out: the in-game
// pause menu), the labels of
// ComfortTexts::Labels(), the rows' value labels and the controls page's fields (ControlsPage).
class ComfortPages
{
public:
    explicit ComfortPages(engine::Component& host);

    void Configure(const engine::Config& config);
    // Mends unreadable stored values, writes every label in the current language and applies the stored
    // values to the host's scene and the input kit.
    void Start();
    // Every label in `language` (the menu's language switch calls it).
    void WriteLabels(Language language);
    // Every frame: the controls page takes a press while it waits for one.
    void Update();

    void OpenComfort();
    void CloseComfort();
    void ShowComfortPage();
    void ShowControlsPage();
    void EditTouchLayout();

    ComfortRows& Rows() { return m_Rows; }
    ControlsPage& Controls() { return m_Controls; }
    const ComfortRows& Rows() const { return m_Rows; }
    const LabelSet& Labels() const { return m_Labels; }
    // The panel and page objects, by field name, for the console's "print menu".
    std::vector<std::pair<std::string, const engine::GameObject*>> Panels() const;

    template <class Controller>
    static void Publish(const std::string& type, ComfortPages& (Controller::*pages)())
    {
        engine::OperationRegistry& ops = engine::OperationRegistry::Instance();
        for (const Operation& op : Operations())
            ops.AddCall(type, op.name, [pages, method = op.method](engine::Component& c) {
                ((static_cast<Controller&>(c).*pages)().*method)();
            });
        for (const NumberOperation& op : NumberOperations())
            ops.AddNumberCall(type, op.name, [pages, method = op.method](engine::Component& c, int n) {
                ((static_cast<Controller&>(c).*pages)().Controls().*method)(n);
            });
        for (const ComfortRows::Handler& handler : ComfortRows::Handlers())
            ops.AddCall(type, handler.name,
                        [pages, setting = handler.setting, dir = handler.direction](engine::Component& c) {
                            (static_cast<Controller&>(c).*pages)().Rows().Step(*setting, dir);
                        });
    }

private:
    struct Operation
    {
        const char* name;
        void (ComfortPages::*method)();
    };
    struct NumberOperation
    {
        const char* name;
        void (ControlsPage::*method)(int);
    };
    static const std::vector<Operation>& Operations();
    static const std::vector<NumberOperation>& NumberOperations();
    void NextControlsPage() { m_Controls.NextControlsPage(); }
    void PreviousControlsPage() { m_Controls.PreviousControlsPage(); }
    void KeepOldBinding() { m_Controls.KeepOldBinding(); }
    void TakeNewBinding() { m_Controls.TakeNewBinding(); }
    void CancelBinding() { m_Controls.CancelBinding(); }
    void ResetBindings() { m_Controls.ResetBindings(); }
    void ApplyToScene();
    void MarkTab(bool comfort);

    engine::Component& m_Host;
    LabelSet m_Labels;
    ComfortRows m_Rows;
    ControlsPage m_Controls;
    engine::Ref<engine::GameObject> m_ComfortPanel;
    engine::Ref<engine::GameObject> m_ComfortPage;
    engine::Ref<engine::GameObject> m_ControlsPage;
    engine::Ref<engine::GameObject> m_SettingsPanel;
    engine::Ref<engine::GameObject> m_Preview;
    engine::Ref<engine::GameObject> m_ComfortTab;
    engine::Ref<engine::GameObject> m_ControlsTab;
    std::vector<engine::Ref<engine::GameObject>> m_HideWhileEditing;
};

} // namespace vh
