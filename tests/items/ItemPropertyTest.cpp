/*
 * Pins down the item property kinds, the small number structures behind them and the Value that
 * carries a name, a kind and one field per payload. The structure tests cover ratios, text,
 * clamping and random draws. The Value tests follow SetValue from the kind passed in, through the
 * field it writes, to the Changed event. Random draws are seeded, so the runs are repeatable.
 */
#include "items/ItemProperty.h"

#include "engine/core/Random.h"
#include "support/LogCapture.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace vh
{
namespace
{

using ItemProperty::Type;
using ItemProperty::Value;

TEST(ItemPropertyType, KeepsItsIntegerValues)
{
    // The numbers are part of the contract, so a new kind must not shift the existing ones. Each
    // kind also has to survive the trip through TypeName and ParseType.
    const std::pair<Type, std::int32_t> expected[] = {
        {Type::None, 0},  {Type::Bool, 1},       {Type::Int, 2},         {Type::IntRange, 3}, {Type::RandomInt, 4},
        {Type::Float, 5}, {Type::FloatRange, 6}, {Type::RandomFloat, 7}, {Type::String, 8},   {Type::Sound, 9}};
    static_assert(sizeof(Type) == 4);
    for (const auto& [type, number] : expected)
    {
        EXPECT_EQ(static_cast<std::int32_t>(type), number);
        Type parsed = Type::None;
        EXPECT_TRUE(ItemProperty::ParseType(ItemProperty::TypeName(type), parsed));
        EXPECT_EQ(parsed, type);
    }
    // Names are matched with their case, so "float" is refused. The variable starts as Bool, so a
    // failed parse that reset it to None would be noticed.
    Type parsed = Type::Bool;
    EXPECT_FALSE(ItemProperty::ParseType("float", parsed));
    EXPECT_EQ(parsed, Type::Bool);
}

TEST(ItemPropertyStructures, RatiosAndTextForms)
{
    struct Case
    {
        const char* name;
        float ratio;
        std::string text;
    };
    const ItemProperty::Int i(30, 120);
    const ItemProperty::IntRange ir(7, 0, 12);
    const ItemProperty::Float f(37.5f, 150.f);
    const ItemProperty::FloatRange fr(0.25f, 0.f, 0.5f);
    // Int and Float divide the current value by the second argument, 30 / 120 = 0.25, and print
    // only the current value. The ranges divide by their maximum here, 7 / 12, and print both
    // numbers.
    const Case cases[] = {
        {"Int", i.Ratio(), i.ToString()},
        {"IntRange", ir.Ratio(), ir.ToString()},
        {"Float", f.Ratio(), f.ToString()},
        {"FloatRange", fr.Ratio(), fr.ToString()},
    };
    // Matched to cases by index, so both lists must keep the same order and length.
    const std::pair<float, std::string> expected[] = {
        {0.25f, "30"}, {7.f / 12.f, "7 / 12"}, {0.25f, "37.5"}, {0.5f, "0.25 / 0.5"}};
    for (std::size_t k = 0; k < std::size(cases); ++k)
    {
        SCOPED_TRACE(cases[k].name);
        EXPECT_FLOAT_EQ(cases[k].ratio, expected[k].first);
        EXPECT_EQ(cases[k].text, expected[k].second);
    }
    EXPECT_EQ(ItemProperty::RandomInt(20, 31).ToString(), "20 - 31");
    EXPECT_EQ(ItemProperty::RandomFloat(0.5f, 2.f).ToString(), "0.5 - 2");
}

TEST(ItemPropertyStructures, ZeroDivisorGivesRatioZero)
{
    // A plain float division would give infinity for 5 / 0 and NaN for 0 / 0. Ratio must give 0
    // for both, so callers always get a finite number here.
    EXPECT_EQ(ItemProperty::Int(5, 0).Ratio(), 0.f);
    EXPECT_EQ(ItemProperty::Float(5.f, 0.f).Ratio(), 0.f);
    EXPECT_EQ(ItemProperty::IntRange(0, 0, 0).Ratio(), 0.f);
}

TEST(ItemPropertyStructures, RangesClampCurrentButPlainKindsDoNot)
{
    ItemProperty::IntRange ir(5, 0, 10);
    ir.SetCurrent(15);
    EXPECT_EQ(ir.Current(), 10);
    ir.SetCurrent(-3);
    EXPECT_EQ(ir.Current(), 0);
    // The constructor clamps as well as the setter: 99 in a range of 1 to 12 becomes 12.
    EXPECT_EQ(ItemProperty::IntRange(99, 1, 12).Current(), 12);

    ItemProperty::FloatRange fr(0.2f, 0.f, 0.5f);
    fr.SetCurrent(0.9f);
    EXPECT_EQ(fr.Current(), 0.5f);

    // The plain kinds treat their second number as a reference value and not as a limit, so 25 of
    // 10 and -1 of 10 are stored unchanged.
    ItemProperty::Int i(5, 10);
    i.SetCurrent(25);
    EXPECT_EQ(i.Current(), 25);
    ItemProperty::Float f(5.f, 10.f);
    f.SetCurrent(-1.f);
    EXPECT_EQ(f.Current(), -1.f);
}

TEST(ItemPropertyStructures, FloatTextIsLocaleFreeAndShort)
{
    EXPECT_EQ(ItemProperty::FormatFloat(100.f), "100");
    // 0.1f is not exactly 0.1, and printing all its digits would show that. The text should be the
    // short form that a reader expects, with a point as the separator.
    EXPECT_EQ(ItemProperty::FormatFloat(0.1f), "0.1");
    EXPECT_EQ(ItemProperty::FormatFloat(0.5f - 0.1f), "0.4");
    EXPECT_EQ(ItemProperty::FormatFloat(-2.25f), "-2.25");
}

TEST(ItemPropertyStructures, RandomIntExcludesItsUpperBound)
{
    engine::Random::Seed(3);
    const ItemProperty::RandomInt r(2, 5);
    // Indexed directly by the drawn value, so the slots 0 and 1 stay unused. The two ASSERT lines
    // must come before the write, because they stop the test before a value outside the array
    // could be used.
    bool seen[5] = {};
    for (int k = 0; k < 2000; ++k)
    {
        const int v = r.RandomValue();
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5);
        seen[v] = true;
    }
    EXPECT_TRUE(seen[2] && seen[3] && seen[4]);
    // An empty range has no value below its upper bound, so the lower bound is returned.
    EXPECT_EQ(ItemProperty::RandomInt(4, 4).RandomValue(), 4);
}

TEST(ItemPropertyValue, TextFormFollowsTheKind)
{
    struct Case
    {
        Type type;
        std::string expected;
    };
    // Several fields are filled at once, so the loop can change only m_Type and see which field
    // the text comes from. None and Sound have no text of their own and fall back to the name.
    Value value("Ammo Type", Type::None);
    value.m_Bool = true;
    value.m_Int = ItemProperty::Int(3, 12);
    value.m_String = "Pistol Bullet";
    const Case cases[] = {{Type::Bool, "True"},
                          {Type::Int, "3"},
                          {Type::String, "Pistol Bullet"},
                          {Type::None, "Ammo Type"},
                          {Type::Sound, "Ammo Type"}};
    for (const Case& c : cases)
    {
        value.m_Type = c.type;
        EXPECT_EQ(value.ToString(), c.expected) << ItemProperty::TypeName(c.type);
    }
    value.m_Type = Type::Bool;
    value.m_Bool = false;
    EXPECT_EQ(value.ToString(), "False");
}

TEST(ItemPropertyValue, SetValueStoresTheNamedFieldAndSendsChanged)
{
    Value value("Durability", Type::Float);
    int changed = 0;
    const Value* sentWith = nullptr;
    // Keeping the address shows that the event passes the value itself, so a listener can tell
    // which property changed.
    value.Changed.AddListener([&](const Value& v) {
        ++changed;
        sentWith = &v;
    });

    EXPECT_TRUE(value.SetValue(Type::Float, ItemProperty::Float(40.f, 100.f)));
    EXPECT_EQ(value.m_Float, ItemProperty::Float(40.f, 100.f));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(sentWith, &value);

    // The field is chosen by the kind passed, not by m_Type.
    EXPECT_TRUE(value.SetValue(Type::Int, ItemProperty::Int(7, 7)));
    EXPECT_EQ(value.m_Int.Current(), 7);
    EXPECT_EQ(value.m_Float.Current(), 40.f);
    // A string literal can also convert to bool in C++, so this checks that it arrives as text.
    EXPECT_TRUE(value.SetValue(Type::String, "Pistol Bullet"));
    EXPECT_EQ(value.m_String, "Pistol Bullet");
    EXPECT_TRUE(value.SetValue(Type::Bool, true));
    EXPECT_TRUE(value.m_Bool);
    // One notification for each of the four successful calls, including those whose kind differs
    // from m_Type.
    EXPECT_EQ(changed, 4);
}

TEST(ItemPropertyValue, SetValueNoneChangesNothingAndSoundOnlyNotifies)
{
    Value value("Consume Sound", Type::Sound);
    value.m_Sound.m_Name = "drink";
    int changed = 0;
    value.Changed.AddListener([&](const Value&) { ++changed; });

    // The payload is true while m_Bool starts as false, so a stray write to that field would show.
    EXPECT_FALSE(value.SetValue(Type::None, true));
    EXPECT_EQ(changed, 0);
    EXPECT_FALSE(value.m_Bool);

    // Sound reports success and notifies its listeners, but the stored clip keeps its name.
    // Callers cannot use SetValue to replace a clip.
    EXPECT_TRUE(value.SetValue(Type::Sound, ItemProperty::SoundClip{"eat"}));
    EXPECT_EQ(value.m_Sound.m_Name, "drink");
    EXPECT_EQ(changed, 1);
}

TEST(ItemPropertyValue, PayloadOfAnotherKindIsRefusedAndLogged)
{
    test::LogCapture log;
    Value value("Ammo", Type::Int);
    value.m_Int = ItemProperty::Int(3, 12);
    int changed = 0;
    value.Changed.AddListener([&](const Value&) { ++changed; });
    // The kind says Int but the payload is a Float. It is neither converted nor stored, listeners
    // hear nothing, and the log message names the property and the expected kind.
    EXPECT_FALSE(value.SetValue(Type::Int, ItemProperty::Float(1.f)));
    EXPECT_EQ(value.m_Int.Current(), 3);
    EXPECT_EQ(changed, 0);
    EXPECT_LOGGED(log, "[ItemProperty] - The value given for 'Ammo' is not of the kind Int; nothing was changed.");
}

TEST(ItemPropertyValue, CloneCopiesEveryFieldAndHasItsOwnListeners)
{
    Value source("Container Amount", Type::Float);
    // Fields that do not belong to the Float kind are filled too, because the clone has to carry
    // all of them and not only the active one.
    source.m_Float = ItemProperty::Float(0.3f, 0.5f);
    source.m_String = "s";
    source.m_IntRange = ItemProperty::IntRange(2, 0, 5);
    int sourceChanged = 0;
    source.Changed.AddListener([&](const Value&) { ++sourceChanged; });

    Value clone = source.GetClone();
    EXPECT_EQ(clone.m_Name, "Container Amount");
    EXPECT_EQ(clone.m_Type, Type::Float);
    EXPECT_EQ(clone.m_Float, source.m_Float);
    EXPECT_EQ(clone.m_String, "s");
    EXPECT_EQ(clone.m_IntRange, source.m_IntRange);
    // Listeners stay with the source. If they were copied, a change to the clone would notify code
    // that watches the original.
    EXPECT_EQ(clone.Changed.ListenerCount(), 0u);

    clone.SetValue(Type::Float, ItemProperty::Float(0.f, 0.5f));
    EXPECT_EQ(source.m_Float.Current(), 0.3f);
    EXPECT_EQ(sourceChanged, 0);
}

} // namespace
} // namespace vh
