/*
 * Turns presses on the child category buttons into one shared selection. Awake gathers the buttons
 * and listens to each, Start spawns the highlight and makes the first selection, and both paths
 * end in Select, which updates the visuals and then publishes the category through
 * SelectedCategory.
 */
#include "crafting/CraftingMenu.h"

#include "crafting/CraftingCategory.h"
#include "engine/core/Config.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace vh
{

void CraftingMenu::Configure(const engine::Config& c)
{
    c.ReadRef("m_FirstSelected", m_FirstSelected);
    c.Read("m_SelectionHighlight", m_SelectionHighlight);
    c.ReadRef("m_CategoryName", m_CategoryName);
}

void CraftingMenu::Awake()
{
    m_Categories.clear();
    for (CraftingCategory* category : GetGameObject().GetComponentsInChildren<CraftingCategory>(true))
        m_Categories.emplace_back(category);
    if (m_Categories.empty())
    {
        engine::Log::Warning(NoCategoriesWarning);
        return;
    }
    // Handles are appended in button order, so m_Selected[i] belongs to m_Categories[i]; OnDestroy
    // relies on that pairing.
    for (const auto& category : m_Categories)
        m_Selected.push_back(category->Selected.AddListener([this](CraftingCategory& c) { Select(c); }));
}

// The highlight is spawned before the first Select, which can only place one that already exists.
void CraftingMenu::Start()
{
    if (!m_SelectionHighlight.empty() && !m_Categories.empty())
    {
        engine::GameObject& first = m_Categories.front()->GetGameObject();
        // The highlight shares the buttons' parent, so Select can copy a button's anchored
        // position and size to it unchanged.
        engine::Transform* parent = first.GetTransform().Parent();
        if (engine::GameObject* highlight =
                engine::ContentLoader::Instantiate(GetScene(), m_SelectionHighlight, parent))
        {
            highlight->GetTransform().SetLocalScale({1.f, 1.f, 1.f});
            // Stays hidden until something is selected, as m_FirstSelected may be unset.
            highlight->SetActive(false);
            m_SpawnedBackground = highlight;
        }
    }
    if (CraftingCategory* first = m_FirstSelected.Get())
        Select(*first);
}

void CraftingMenu::OnDestroy()
{
    for (std::size_t i = 0; i < m_Selected.size() && i < m_Categories.size(); ++i)
        if (CraftingCategory* category = m_Categories[i].Get())
            category->Selected.RemoveListener(m_Selected[i]);
    m_Selected.clear();
}

// SelectedCategory is set last, so its listeners run when the highlight and the name already match
// the new category.
void CraftingMenu::Select(CraftingCategory& category)
{
    if (engine::GameObject* highlight = m_SpawnedBackground.Get())
    {
        highlight->SetActive(true);
        // Drawn behind the buttons, where the selected one is.
        highlight->GetTransform().SetSiblingIndex(0);
        auto* rect = highlight->GetComponent<engine::RectTransform>();
        auto* target = category.GetGameObject().GetComponent<engine::RectTransform>();
        if (rect && target)
        {
            rect->SetAnchoredPosition(target->m_AnchoredPosition);
            rect->SetSizeDelta(target->m_SizeDelta);
        }
    }
    if (engine::Text* name = m_CategoryName.Get())
        name->SetText(category.m_DisplayName);
    SelectedCategory.Set(&category);
}

// The comparison is exact, and the first button in m_Categories order wins if two share a display
// name.
CraftingCategory* CraftingMenu::FindCategory(const std::string& displayName) const
{
    for (const auto& category : m_Categories)
        if (category && category->m_DisplayName == displayName)
            return category.Get();
    return nullptr;
}

} // namespace vh
