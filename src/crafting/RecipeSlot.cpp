/*
 * Shows a recipe in a crafting list, or sells a fixed amount of one item for coins. When the
 * pointer is released on an offer the player can pay for, EsyaAl opens its dialog, whose button
 * calls Buy; Buy asks WhyNotBuying first and then changes coins and inventory inside one save
 * scope. Both kinds of slot report the release through PointerUp. Deselection is reported through
 * E_Deselect, unless a SelectionKeeper is being used, in which case the slot selects itself again
 * a frame later.
 */
#include "crafting/RecipeSlot.h"

#include "core/MessageFeed.h"
#include "crafting/HolderCopies.h"
#include "crafting/SelectionKeeper.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/ItemData.h"
#include "items/ItemDatabase.h"
#include "items/inventory/InventoryController.h"
#include "persistence/Save.h"
#include "persistence/SaveStore.h"
#include "persistence/SettingsStore.h"
#include "ui/menus/ExtraMenu.h"

namespace vh
{

namespace
{
constexpr const char* kInventory = "Inventory";
const engine::Color kRefusalColor{1.f, 0.3f, 0.3f, 1.f};
constexpr float kRefusalLineHeight = 16.f;
} // namespace

// E_Deselect and PointerUp are left out of the list, so a copy starts with fresh messages and
// whoever wants its events must subscribe to the copy itself.
RecipeSlot::RecipeSlot(const RecipeSlot& other)
    : engine::Component(other), Result(other.Result), m_RecipeName(other.m_RecipeName), m_Icon(other.m_Icon),
      Buybool(other.Buybool), EsyaName(other.EsyaName), EsyaAmount(other.EsyaAmount), EsyaCoins(other.EsyaCoins),
      EsyaText(other.EsyaText), EsyaAlCanvas(other.EsyaAlCanvas), BuyButon(other.BuyButon)
{
}

void RecipeSlot::Configure(const engine::Config& c)
{
    c.ReadRef("m_RecipeName", m_RecipeName);
    c.ReadRef("m_Icon", m_Icon);
    c.Read("Buybool", Buybool);
    c.Read("EsyaName", EsyaName);
    if (c.Read("EsyaAmount", EsyaAmount) && EsyaAmount < 1)
        c.Fail("EsyaAmount", "expected at least 1");
    if (c.Read("EsyaCoins", EsyaCoins) && EsyaCoins < 0)
        c.Fail("EsyaCoins", "expected 0 or more coins");
    c.ReadRef("EsyaText", EsyaText);
    c.ReadRef("EsyaAlCanvas", EsyaAlCanvas);
    c.ReadRef("BuyButon", BuyButon);
}

void RecipeSlot::ShowRecipeForItem(const ItemData& item)
{
    // Only the address is kept, so the item must stay alive for as long as Result is read.
    Result = &item;
    if (engine::Text* name = m_RecipeName.Get())
        name->SetText(SettingsStore::IsTurkish() && !item.m_DisplayName.empty() ? item.m_DisplayName : item.m_Name);
    if (engine::Image* icon = m_Icon.Get())
        icon->SetSprite({item.m_Icon.m_Shape, item.m_Icon.m_Color, item.m_Icon.m_Accent});
}

std::string RecipeSlot::ConfirmationText() const
{
    const InventoryController* inventory = InventoryController::Instance();
    const ItemData* data =
        inventory && inventory->Database() ? inventory->Database()->FindItemByName(EsyaName) : nullptr;
    const std::string price = std::to_string(EsyaCoins);
    const std::string amount = std::to_string(EsyaAmount);
    if (SettingsStore::IsTurkish())
    {
        const std::string name = data && !data->m_DisplayName.empty() ? data->m_DisplayName : EsyaName;
        return "<color=yellow>" + price + " </color>Altına <color=red>" + amount + " </color>" + name + " Satın Al.";
    }
    return "Buy <color=red>" + amount + "</color> " + EsyaName + " for <color=yellow>" + price + "</color> Coins";
}

void RecipeSlot::EsyaAl()
{
    if (engine::Text* text = EsyaText.Get())
        text->SetText(ConfirmationText());
    if (engine::GameObject* dialog = EsyaAlCanvas.Get())
        dialog->SetActive(true);
    if (engine::Button* buy = BuyButon.Get())
    {
        // Opening the dialog twice would otherwise leave two listeners on the button, and one
        // click would buy twice.
        buy->RemoveAllClickListeners();
        // The listener holds a Ref instead of a plain pointer, so a click does nothing once the
        // slot is gone.
        buy->AddClickListener([self = engine::Ref<RecipeSlot>(this)] {
            if (RecipeSlot* slot = self.Get())
                slot->Buy();
        });
    }
}

void RecipeSlot::Cancel()
{
    if (engine::GameObject* dialog = EsyaAlCanvas.Get())
        dialog->SetActive(false);
}

std::string RecipeSlot::WhyNotBuying() const
{
    ExtraMenu* menu = ExtraMenu::Find(GetScene());
    if (!menu)
        return "there is no coin balance (no in-game menu)";
    InventoryController* inventory = InventoryController::Instance();
    const ItemData* data =
        inventory && inventory->Database() ? inventory->Database()->FindItemByName(EsyaName) : nullptr;
    if (!data)
        return "no item named '" + EsyaName + "'";
    if (menu->MenuCoins < EsyaCoins)
        return "not enough coins: costs " + std::to_string(EsyaCoins) + ", has " + std::to_string(menu->MenuCoins);
    // The purchase is tried on copies of the holders, so asking leaves the real inventory
    // untouched. With EsyaAmount 5 and room for 3, Add returns 3 and the whole offer is refused;
    // there are no partial purchases.
    HolderCopies copies(inventory->InventoryHolders());
    if (copies.Add(*data, EsyaAmount) < EsyaAmount)
        return "no room in the inventory for " + std::to_string(EsyaAmount) + " " + EsyaName;
    return "";
}

bool RecipeSlot::Buy()
{
    const std::string refusal = WhyNotBuying();
    if (!refusal.empty())
    {
        engine::Log::Warning("Not bought: " + refusal);
        if (MessageFeed* feed = MessageFeed::Instance())
        {
            ExtraMenu* menu = ExtraMenu::Find(GetScene());
            const bool coins = menu && menu->MenuCoins < EsyaCoins;
            const bool turkish = SettingsStore::IsTurkish();
            const char* line = coins ? (turkish ? "Yeterli altının yok" : "Not enough coins")
                                     : (turkish ? "Envanterde yer yok" : "No room in the inventory");
            feed->PushMessage(line, kRefusalColor, kRefusalLineHeight);
        }
        return false;
    }
    // An empty refusal means WhyNotBuying found both the menu and the inventory, so neither is
    // checked for null again here.
    ExtraMenu* menu = ExtraMenu::Find(GetScene());
    InventoryController* inventory = InventoryController::Instance();
    {
        // The coins and the items are committed together, or neither is.
        SaveStore::SaveScope scope;
        menu->ChangeCoins(-EsyaCoins);
        inventory->AddItemToCollection(EsyaName, EsyaAmount, kInventory);
        if (Save* save = GetScene().Singleton<Save>())
            save->SaveGame();
        scope.Commit();
    }
    // The dialog closes only after a purchase; a refusal returns earlier and leaves it open.
    Cancel();
    engine::Log::Info(BoughtLog);
    return true;
}

void RecipeSlot::OnPointerUp(engine::PointerEventData& data)
{
    (void)data;
    if (Buybool)
    {
        // With 40 coins and a price of 50 the shop menu opens instead of the dialog; with exactly
        // 50 the dialog opens. Without a menu the dialog opens too, and Buy then refuses.
        ExtraMenu* menu = ExtraMenu::Find(GetScene());
        if (menu && menu->MenuCoins < EsyaCoins)
            menu->ShopMenu();
        else
            EsyaAl();
    }
    PointerUp.Send(*this);
}

void RecipeSlot::OnSelect(engine::BaseEventData& data) { (void)data; }

void RecipeSlot::OnDeselect(engine::BaseEventData& data)
{
    (void)data;
    if (SelectionKeeper::IsPointerOverKeeper())
    {
        StartRoutine(C_SelectAgain());
        return;
    }
    E_Deselect.Send(*this);
}

engine::Routine RecipeSlot::C_SelectAgain()
{
    // OnDeselect runs while the selection is being changed, so the slot waits a frame before
    // selecting itself; doing it at once would interfere with that change.
    co_await engine::NextFrame();
    if (engine::EventSystem* events = engine::EventSystem::Current())
        events->SetSelectedGameObject(&GetGameObject());
}

} // namespace vh
