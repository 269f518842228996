/*
 * Implements the typed property values that items carry: names for the kinds, clamping, ratios and
 * text for the numeric ones, and Value, which holds separate fields for the kinds. Value::SetValue
 * checks the payload against the kind passed in, stores it, then sends Changed, while ToString
 * picks the field to show by m_Type. Value cannot be copied, so duplicates go through GetClone,
 * and CloneAll does that for a whole list.
 */
#include "items/ItemProperty.h"

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <array>

namespace vh::ItemProperty
{

namespace
{

// Must stay in the order of Type's numbers: TypeName indexes with the number and ParseType casts
// the index back, so entry 3, IntRange, is Type 3.
constexpr std::array<std::string_view, 10> TypeNames = {"None",  "Bool",       "Int",         "IntRange", "RandomInt",
                                                        "Float", "FloatRange", "RandomFloat", "String",   "Sound"};

// std::clamp needs lo <= hi; authored data may not honour that, so min wins over max.
template <typename T>
T ClampTo(T value, T min, T max)
{
    // With value 5, min 10 and max 3, the inner call gives 3 and the outer one 10.
    return std::max(min, std::min(value, max));
}

float SafeRatio(float numerator, float denominator) { return denominator == 0.f ? 0.f : numerator / denominator; }

// Index of the Payload alternative that holds a value of `kind`, or -1 for None.
int AlternativeFor(Type kind)
{
    // Each result is one less than the Type number because Payload has no alternative for None;
    // the cases must follow the order of Payload's list.
    switch (kind)
    {
    case Type::Bool:
        return 0;
    case Type::Int:
        return 1;
    case Type::IntRange:
        return 2;
    case Type::RandomInt:
        return 3;
    case Type::Float:
        return 4;
    case Type::FloatRange:
        return 5;
    case Type::RandomFloat:
        return 6;
    case Type::String:
        return 7;
    case Type::Sound:
        return 8;
    case Type::None:
        break;
    }
    return -1;
}

} // namespace

std::string_view TypeName(Type type)
{
    // A negative number turns into a huge unsigned one, so the single size check below rejects it
    // along with numbers past the end.
    const auto index = static_cast<std::size_t>(type);
    return index < TypeNames.size() ? TypeNames[index] : std::string_view("Unknown");
}

bool ParseType(std::string_view name, Type& type)
{
    // When no name matches, type keeps what the caller had in it.
    for (std::size_t i = 0; i < TypeNames.size(); ++i)
    {
        if (TypeNames[i] == name)
        {
            type = static_cast<Type>(i);
            return true;
        }
    }
    return false;
}

std::string FormatFloat(float value) { return engine::NumberText::General(value, 7); }

std::string FormatInt(int value) { return engine::NumberText::Whole(value); }

float Int::Ratio() const { return SafeRatio(static_cast<float>(m_Current), static_cast<float>(m_Default)); }

std::string Int::ToString() const { return FormatInt(m_Current); }

// m_Current is initialised first, as it is declared first, so the clamp reads the parameters and
// not the members. IntRange(150, 0, 100) starts at 100.
IntRange::IntRange(int current, int min, int max) : m_Current(ClampTo(current, min, max)), m_Min(min), m_Max(max) {}

void IntRange::SetCurrent(int value) { m_Current = ClampTo(value, m_Min, m_Max); }

// Measured from zero, not from m_Min: 30 in the range 20 to 40 gives 0.75.
float IntRange::Ratio() const { return SafeRatio(static_cast<float>(m_Current), static_cast<float>(m_Max)); }

std::string IntRange::ToString() const { return FormatInt(m_Current) + " / " + FormatInt(m_Max); }

int RandomInt::RandomValue() const { return engine::Random::Range(m_Min, m_Max); }

std::string RandomInt::ToString() const { return FormatInt(m_Min) + " - " + FormatInt(m_Max); }

float Float::Ratio() const { return SafeRatio(m_Current, m_Default); }

std::string Float::ToString() const { return FormatFloat(m_Current); }

FloatRange::FloatRange(float current, float min, float max)
    : m_Current(ClampTo(current, min, max)), m_Min(min), m_Max(max)
{
}

void FloatRange::SetCurrent(float value) { m_Current = ClampTo(value, m_Min, m_Max); }

float FloatRange::Ratio() const { return SafeRatio(m_Current, m_Max); }

std::string FloatRange::ToString() const { return FormatFloat(m_Current) + " / " + FormatFloat(m_Max); }

float RandomFloat::RandomValue() const { return engine::Random::Range(m_Min, m_Max); }

std::string RandomFloat::ToString() const { return FormatFloat(m_Min) + " - " + FormatFloat(m_Max); }

bool Value::SetValue(Type kind, const Payload& value)
{
    const int alternative = AlternativeFor(kind);
    if (alternative < 0)
        return false;
    // Checked before the switch because std::get throws when the variant holds another
    // alternative.
    if (static_cast<int>(value.index()) != alternative)
    {
        engine::Log::Error("[ItemProperty] - The value given for '" + m_Name + "' is not of the kind " +
                           std::string(TypeName(kind)) + "; nothing was changed.");
        return false;
    }
    switch (kind)
    {
    case Type::Bool:
        m_Bool = std::get<bool>(value);
        break;
    case Type::Int:
        m_Int = std::get<Int>(value);
        break;
    case Type::IntRange:
        m_IntRange = std::get<IntRange>(value);
        break;
    case Type::RandomInt:
        m_RandomInt = std::get<RandomInt>(value);
        break;
    case Type::Float:
        m_Float = std::get<Float>(value);
        break;
    case Type::FloatRange:
        m_FloatRange = std::get<FloatRange>(value);
        break;
    case Type::RandomFloat:
        m_RandomFloat = std::get<RandomFloat>(value);
        break;
    case Type::String:
        m_String = std::get<std::string>(value);
        break;
    case Type::Sound:
    case Type::None:
        break;
    }
    // Sent after the store, so listeners read the new contents. Old and new are not compared, so
    // storing an equal value sends too.
    Changed.Send(*this);
    return true;
}

Value Value::GetClone() const
{
    // A field added to Value must be copied here as well, or clones will carry its default.
    Value clone(m_Name, m_Type);
    clone.m_Bool = m_Bool;
    clone.m_Int = m_Int;
    clone.m_IntRange = m_IntRange;
    clone.m_RandomInt = m_RandomInt;
    clone.m_Float = m_Float;
    clone.m_FloatRange = m_FloatRange;
    clone.m_RandomFloat = m_RandomFloat;
    clone.m_String = m_String;
    clone.m_Sound = m_Sound;
    return clone;
}

std::string Value::ToString() const
{
    // Depends on m_Type alone: after SetValue stores a Float in a value whose m_Type is Int, the
    // text still shows m_Int.
    switch (m_Type)
    {
    case Type::Bool:
        return m_Bool ? "True" : "False";
    case Type::Int:
        return m_Int.ToString();
    case Type::IntRange:
        return m_IntRange.ToString();
    case Type::RandomInt:
        return m_RandomInt.ToString();
    case Type::Float:
        return m_Float.ToString();
    case Type::FloatRange:
        return m_FloatRange.ToString();
    case Type::RandomFloat:
        return m_RandomFloat.ToString();
    case Type::String:
        return m_String;
    case Type::None:
    case Type::Sound:
        break;
    }
    return m_Name;
}

std::vector<Value> CloneAll(std::span<const Value> values)
{
    std::vector<Value> clones;
    clones.reserve(values.size());
    for (const Value& value : values)
        clones.push_back(value.GetClone());
    return clones;
}

} // namespace vh::ItemProperty
