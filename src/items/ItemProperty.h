#pragma once

#include "core/Message.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vh::ItemProperty
{

// Stored as a 32-bit integer in this order; saves and content depend on the numbers.
enum class Type : std::int32_t
{
    None = 0,
    Bool = 1,
    Int = 2,
    IntRange = 3,
    RandomInt = 4,
    Float = 5,
    FloatRange = 6,
    RandomFloat = 7,
    String = 8,
    Sound = 9,
};

std::string_view TypeName(Type type);
// Accepts the names TypeName gives, exactly.
bool ParseType(std::string_view name, Type& type);

// The value structures are plain values, copied by value.

class Int
{
public:
    Int() = default;
    explicit Int(int current) : m_Current(current), m_Default(current) {}
    Int(int current, int defaultValue) : m_Current(current), m_Default(defaultValue) {}

    int Current() const { return m_Current; }
    int Default() const { return m_Default; }
    void SetCurrent(int value) { m_Current = value; }
    // Current ÷ Default; 0 when Default is 0.
    float Ratio() const;
    std::string ToString() const;
    bool operator==(const Int&) const = default;

private:
    int m_Current = 0;
    int m_Default = 0;
};

class IntRange
{
public:
    IntRange() = default;
    // Current is clamped to [min, max].
    IntRange(int current, int min, int max);

    int Current() const { return m_Current; }
    int Min() const { return m_Min; }
    int Max() const { return m_Max; }
    // Clamped to [Min, Max].
    void SetCurrent(int value);
    // Current ÷ Max; 0 when Max is 0.
    float Ratio() const;
    // "{Current} / {Max}"
    std::string ToString() const;
    bool operator==(const IntRange&) const = default;

private:
    int m_Current = 0;
    int m_Min = 0;
    int m_Max = 0;
};

class RandomInt
{
public:
    RandomInt() = default;
    RandomInt(int min, int max) : m_Min(min), m_Max(max) {}

    int Min() const { return m_Min; }
    int Max() const { return m_Max; }
    // Uniform in [Min, Max): the upper bound is excluded.
    int RandomValue() const;
    // "{Min} - {Max}"
    std::string ToString() const;
    bool operator==(const RandomInt&) const = default;

private:
    int m_Min = 0;
    int m_Max = 0;
};

class Float
{
public:
    Float() = default;
    explicit Float(float current) : m_Current(current), m_Default(current) {}
    Float(float current, float defaultValue) : m_Current(current), m_Default(defaultValue) {}

    float Current() const { return m_Current; }
    float Default() const { return m_Default; }
    void SetCurrent(float value) { m_Current = value; }
    // Current ÷ Default; 0 when Default is 0.
    float Ratio() const;
    std::string ToString() const;
    bool operator==(const Float&) const = default;

private:
    float m_Current = 0.f;
    float m_Default = 0.f;
};

class FloatRange
{
public:
    FloatRange() = default;
    // Current is clamped to [min, max].
    FloatRange(float current, float min, float max);

    float Current() const { return m_Current; }
    float Min() const { return m_Min; }
    float Max() const { return m_Max; }
    void SetCurrent(float value);
    float Ratio() const;
    std::string ToString() const;
    bool operator==(const FloatRange&) const = default;

private:
    float m_Current = 0.f;
    float m_Min = 0.f;
    float m_Max = 0.f;
};

class RandomFloat
{
public:
    RandomFloat() = default;
    RandomFloat(float min, float max) : m_Min(min), m_Max(max) {}

    float Min() const { return m_Min; }
    float Max() const { return m_Max; }
    // Uniform in [Min, Max], both ends included.
    float RandomValue() const;
    std::string ToString() const;
    bool operator==(const RandomFloat&) const = default;

private:
    float m_Min = 0.f;
    float m_Max = 0.f;
};

// A sound is named by the clip recipe the audio service synthesises.
struct SoundClip
{
    std::string m_Name;
    bool operator==(const SoundClip&) const = default;
};

// What SetValue accepts; the alternative must match the kind passed with it.
using Payload = std::variant<bool, Int, IntRange, RandomInt, Float, FloatRange, RandomFloat, std::string, SoundClip>;

// General numeric text of a float (up to 7 significant digits, no trailing zeros), locale-independent.
std::string FormatFloat(float value);
std::string FormatInt(int value);

// One entry of the database's property catalogue.
struct Definition
{
    std::string m_Name;
    Type m_Type = Type::None;
};

// One named property value of one item. Each instance owns its own values: copies are made with GetClone.
class Value
{
public:
    // Sent after every successful SetValue, with this value.
    Message<const Value&> Changed;

    std::string m_Name;
    Type m_Type = Type::None;
    bool m_Bool = false;
    Int m_Int;
    IntRange m_IntRange;
    RandomInt m_RandomInt;
    Float m_Float;
    FloatRange m_FloatRange;
    RandomFloat m_RandomFloat;
    std::string m_String;
    SoundClip m_Sound;

    Value() = default;
    Value(std::string name, Type type) : m_Name(std::move(name)), m_Type(type) {}
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;
    Value(Value&&) noexcept = default;
    Value& operator=(Value&&) noexcept = default;

    // Replaces the whole field that `kind` names and sends Changed. Kind None stores and sends nothing;
    // kind Sound stores nothing (clips are authored only) but sends Changed. Does not look at m_Type.
    // A payload of another kind than `kind` is logged and nothing is stored or sent.
    // Returns true when Changed was sent.
    bool SetValue(Type kind, const Payload& value);

    // A field-by-field copy with a Changed message of its own (no listeners).
    Value GetClone() const;

    // "True"/"False" for Bool, the string for String, the numeric kinds' text forms, the name otherwise.
    std::string ToString() const;
};

// Clones of every value, in order.
std::vector<Value> CloneAll(std::span<const Value> values);

} // namespace vh::ItemProperty
