#pragma once

#include "core/Message.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

#include <string>

namespace vh::engine
{
class Button;
class GameObject;
class Image;
class Text;
} // namespace vh::engine

namespace vh
{

struct ItemData;

// One selectable recipe button of a crafting list, or an authored shop offer (Buybool) that sells EsyaAmount
// of EsyaName for EsyaCoins coins behind a confirmation dialog.
class RecipeSlot : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::ISelectHandler,
                   public engine::IDeselectHandler
{
public:
    static constexpr const char* BoughtLog = "Satın Alındı";

    Message<RecipeSlot&> E_Deselect;
    Message<RecipeSlot&> PointerUp;
    const ItemData* Result = nullptr;
    engine::Ref<engine::Text> m_RecipeName;
    engine::Ref<engine::Image> m_Icon;

    bool Buybool = false;
    std::string EsyaName;
    int EsyaAmount = 1;
    int EsyaCoins = 0;
    engine::Ref<engine::Text> EsyaText;
    engine::Ref<engine::GameObject> EsyaAlCanvas;
    engine::Ref<engine::Button> BuyButon;

    RecipeSlot() = default;
    RecipeSlot(const RecipeSlot& other);

    void Configure(const engine::Config& config) override;

    void ShowRecipeForItem(const ItemData& item);
    // The shop offer's confirmation dialog, with its text in the current language.
    void EsyaAl();
    void Cancel();
    // Checks the balance and the room again, then takes the coins and adds the items in one save. False (and
    // the reason in the feed and the log) when refused; nothing is charged then.
    bool Buy();
    void BuyOperation() { Buy(); }
    // The confirmation text of this offer in the current language.
    std::string ConfirmationText() const;
    // Why Buy would refuse now ("" when it would not).
    std::string WhyNotBuying() const;

    // A press is taken so that its release comes back here.
    void OnPointerDown(engine::PointerEventData& data) override { (void)data; }
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnSelect(engine::BaseEventData& data) override;
    void OnDeselect(engine::BaseEventData& data) override;

private:
    engine::Routine C_SelectAgain();
};

} // namespace vh
