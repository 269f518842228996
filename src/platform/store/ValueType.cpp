/*
 * Maps value types to their printed names and back, with parsing done by comparing against the
 * same names that are printed.
 */
#include "platform/store/ValueType.h"

namespace vh::platform
{

std::string_view ValueTypeName(ValueType type)
{
    switch (type)
    {
    case ValueType::None:
        return "none";
    case ValueType::Int:
        return "int";
    case ValueType::Float:
        return "float";
    case ValueType::String:
        return "string";
    case ValueType::Unreadable:
        return "unreadable";
    }
    return "none";
}

bool ParseValueType(std::string_view name, ValueType& type)
{
    // The match is exact, so "Int" fails, and so do "none" and "unreadable".
    for (ValueType t : {ValueType::Int, ValueType::Float, ValueType::String})
        if (name == ValueTypeName(t))
        {
            type = t;
            return true;
        }
    return false;
}

} // namespace vh::platform
