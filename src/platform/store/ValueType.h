#pragma once

#include <string_view>

namespace vh::platform
{

// The type a key-value store holds a key with; None for a key it does not hold, Unreadable for a key whose
// value in the file is none the game can read (it reads as the default whatever type is asked for).
enum class ValueType
{
    None,
    Int,
    Float,
    String,
    Unreadable,
};

// "none", "int", "float", "string", "unreadable": the names the store tool prints.
std::string_view ValueTypeName(ValueType type);
// The inverse of ValueTypeName for the three types a value can be written with; false (type untouched) for
// anything else.
bool ParseValueType(std::string_view name, ValueType& type);

} // namespace vh::platform
