#pragma once

#include <string_view>

namespace vh::platform
{

// The type a key-value store holds a key with; None for a key it does not hold.
enum class ValueType
{
    None,
    Int,
    Float,
    String,
};

// "none", "int", "float", "string": the names the store tool reads and prints.
std::string_view ValueTypeName(ValueType type);
// The inverse of ValueTypeName for the three value types; false (type untouched) for anything else.
bool ParseValueType(std::string_view name, ValueType& type);

} // namespace vh::platform
