#pragma once

#include "core/ListenerHandle.h"
#include "core/Value.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace vh::engine
{
class GameObject;
class Text;
} // namespace vh::engine

namespace vh
{

class CraftingCategory;

// The crafting category bar: the category buttons among its children, a highlight behind the selected one and
// its name in m_CategoryName.
class CraftingMenu : public engine::Component
{
public:
    static constexpr const char* NoCategoriesWarning = "No categories were found as children, this menu is useless!";

    Value<CraftingCategory*> SelectedCategory{nullptr};
    engine::Ref<CraftingCategory> m_FirstSelected;
    // A template (content/templates/<name>.json) of the highlight drawn behind the selected button.
    std::string m_SelectionHighlight;
    engine::Ref<engine::Text> m_CategoryName;
    std::vector<engine::Ref<CraftingCategory>> m_Categories;
    engine::Ref<engine::GameObject> m_SpawnedBackground;

    CraftingMenu() = default;
    CraftingMenu(const CraftingMenu&) = delete;

    void Configure(const engine::Config& config) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Select(CraftingCategory& category);
    // The button of that display name, or null.
    CraftingCategory* FindCategory(const std::string& displayName) const;

private:
    std::vector<ListenerHandle> m_Selected;
};

} // namespace vh
