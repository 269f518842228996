/*
 * Checks how a slot draws the item of its holder and which items it lets in. The fixture binds one
 * slot to one holder, and the tests change the holder or its item and then read the slot's child
 * objects. The slot listens to its holder, so a new item, count or property value redraws it with
 * no call from the test. The later tests cover the required categories and properties, set on a
 * slot directly or copied from its container.
 */
#include "InventoryUiWorld.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

using namespace vh;
using namespace vh::test;
using engine::GameObject;

namespace
{

class SlotTest : public ::testing::Test
{
protected:
    SlotTest()
    {
        container = world.AddContainer("Inventory", 0, 0);
        holders = MakeHolders(1);
        container->Setup(holders);
        slot = container->Slots().front();
    }
    // The name has to be that of a child of the slot, since the result of Find is used unchecked.
    GameObject& Part(const char* name) { return slot->GetGameObject().GetTransform().Find(name)->GetGameObject(); }
    std::string TextOf(const char* name) { return Part(name).GetComponent<engine::Text>()->GetText(); }
    // The icon sits at 0.5 normally and at 2.5 when a durability bar needs room beside it.
    float IconX() { return Part("Icon").GetComponent<engine::RectTransform>()->m_AnchoredPosition.x; }

    InventoryUiWorld world;
    ItemContainer* container = nullptr;
    Holders holders;
    Slot* slot = nullptr;
};

TEST_F(SlotTest, ShowsIconAndCountOnlyAboveOne)
{
    EXPECT_FALSE(Part("Icon").ActiveSelf());
    holders[0]->SetItem(world.Make("Log", 1));
    EXPECT_TRUE(Part("Icon").ActiveSelf());
    EXPECT_FALSE(Part("Count").ActiveSelf());
    // The count changes on the item itself, with no SetItem, and still has to reach the slot
    // through the holder.
    holders[0]->CurrentItem()->SetCurrentInStack(7);
    EXPECT_TRUE(Part("Count").ActiveSelf());
    EXPECT_EQ(TextOf("Count"), "7");
    EXPECT_FALSE(Part("Durability").ActiveSelf());
    EXPECT_FLOAT_EQ(IconX(), 0.5f);
    holders[0]->SetItem(nullptr);
    EXPECT_FALSE(Part("Icon").ActiveSelf());
    EXPECT_FALSE(Part("Count").ActiveSelf());
}

TEST_F(SlotTest, DurabilityBarFillsByRatioAndMovesTheIcon)
{
    holders[0]->SetItem(world.Make("Pistol"));
    EXPECT_TRUE(Part("Durability").ActiveSelf());
    auto* fill = Part("Durability").GetTransform().Find("Fill")->GetGameObject().GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(IconX(), 2.5f);
    // A property change refreshes the slot through its holder.
    ItemProperty::Value* durability = holders[0]->CurrentItem()->GetPropertyValue("Durability");
    // 25 of 100 gives a fill of 0.25, down from the 0.5 the pistol starts with.
    durability->SetValue(ItemProperty::Type::Float, ItemProperty::Float(25, 100));
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.25f);
}

TEST_F(SlotTest, AmmoShowsRoundsOrADashWithoutMagazine)
{
    holders[0]->SetItem(world.Make("Pistol"));
    EXPECT_TRUE(Part("Ammo").ActiveSelf());
    EXPECT_EQ(TextOf("Ammo"), "5");
    // The ammo value itself is untouched; losing the magazine alone replaces the number with the
    // dash.
    holders[0]->CurrentItem()->GetPropertyValue("Has Ammo Mag")->SetValue(ItemProperty::Type::Bool, false);
    EXPECT_EQ(TextOf("Ammo"), "  -");
    holders[0]->SetItem(world.Make("Helmet"));
    EXPECT_FALSE(Part("Ammo").ActiveSelf());
}

TEST_F(SlotTest, EquipmentPlaceholderShowsWhileEmpty)
{
    GameObject* placeholder = world.Create("Placeholder", &slot->GetGameObject());
    slot->equipmentObject = placeholder;
    // The placeholder is assigned after Setup has drawn the slot, so this refresh is asked for by
    // hand; the later item change brings its own.
    slot->Refresh();
    EXPECT_TRUE(placeholder->ActiveSelf());
    holders[0]->SetItem(world.Make("Helmet"));
    EXPECT_FALSE(placeholder->ActiveSelf());
}

TEST_F(SlotTest, RelinkingStopsListeningToTheOldHolder)
{
    int refreshes = 0;
    slot->Refreshed.AddListener([&](Slot&) { ++refreshes; });
    const auto other = std::make_shared<ItemHolder>();
    slot->LinkWithHolder(other);
    // Linking may refresh the slot too, so the count restarts here and covers only what the two
    // holders cause.
    refreshes = 0;
    holders[0]->SetItem(world.Make("Log", 3));
    EXPECT_EQ(refreshes, 0);
    other->SetItem(world.Make("Stone", 2));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(InventoryUiWorld::Shown(*slot), "Stone 2");
}

// One rule check: the lists go onto the slot, and the item is made by name. The case name becomes
// part of the test's name, so it must be unique and made of letters, digits or underscores.
struct AllowCase
{
    const char* name;
    std::vector<std::string> categories;
    std::vector<std::string> properties;
    const char* item;
    bool allowed;
};

class SlotAllows : public ::testing::TestWithParam<AllowCase>
{
};

TEST_P(SlotAllows, ChecksRequiredCategoriesAndProperties)
{
    const AllowCase& c = GetParam();
    InventoryUiWorld world;
    ItemContainer* container = world.AddContainer("Head", 0, 0);
    container->Setup(MakeHolders(1));
    Slot& slot = *container->Slots().front();
    // Set after Setup, so the slot has to read its lists when asked and not keep an earlier
    // answer.
    slot.m_RequiredCategories = c.categories;
    slot.m_RequiredProperties = c.properties;
    EXPECT_EQ(slot.AllowsItem(world.Make(c.item).get()), c.allowed);
}

// One matching category is enough, but every listed property must be present. A helmet passes
// Weapons or Armor, yet fails Durability with Ammo because it has no ammo. The pistol has ammo but
// is not armor, so the last case fails on its category.
INSTANTIATE_TEST_SUITE_P(Rules, SlotAllows,
                         ::testing::Values(AllowCase{"AnythingWhenNothingRequired", {}, {}, "Log", true},
                                           AllowCase{"CategoryListed", {"Weapons", "Armor"}, {}, "Helmet", true},
                                           AllowCase{"CategoryNotListed", {"Armor"}, {}, "Log", false},
                                           AllowCase{"PropertyPresent", {}, {"Durability"}, "Helmet", true},
                                           AllowCase{"PropertyMissing", {}, {"Durability", "Ammo"}, "Helmet", false},
                                           AllowCase{"BothMustHold", {"Armor"}, {"Ammo"}, "Pistol", false}),
                         [](const ::testing::TestParamInfo<AllowCase>& info) { return info.param.name; });

TEST(ItemContainer, CopiesItsRequirementsIntoItsSlots)
{
    InventoryUiWorld world;
    // One slot exists before Setup and the second is made by it, so both ways of making a slot
    // must copy the list.
    ItemContainer* head = world.AddContainer("Head", 0, 0, 1, R"(, "m_RequiredCategories": ["Armor"])");
    head->Setup(MakeHolders(2));
    for (Slot* slot : head->Slots())
        EXPECT_EQ(slot->m_RequiredCategories, (std::vector<std::string>{"Armor"}));
}

} // namespace
