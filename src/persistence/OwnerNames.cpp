/*
 * Gives objects names made of a prefix and a number, avoiding numbers already in use under that
 * prefix. KeepIfNumbered accepts a name that already fits; Assign draws a number for the rest and
 * for duplicates. Taken numbers are read from the scene once per prefix and then extended by
 * Assign, so an instance does not notice names changed elsewhere afterwards.
 */
#include "persistence/OwnerNames.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

#include <charconv>

namespace vh
{
namespace
{
std::string NumberedName(std::string_view prefix, int number)
{
    return std::string(prefix) + engine::NumberText::Whole(number);
}
} // namespace

OwnerNames::OwnerNames(const engine::Scene& scene) : m_Scene(scene) {}

bool OwnerNames::ParseNumbered(std::string_view name, std::string_view prefix, int& number)
{
    if (!name.starts_with(prefix))
        return false;
    const std::string_view digits = name.substr(prefix.size());
    // Leading zeros are refused: with the prefix "Storage - ", the name "Storage - 42" gives 42,
    // while "Storage - 042" fails here and "Storage - 9999" fails below for being over MaxNumber.
    if (digits.empty() || digits.size() > 4 || (digits.size() > 1 && digits.front() == '0'))
        return false;
    int value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size() || value > MaxNumber)
        return false;
    number = value;
    return true;
}

std::set<int>& OwnerNames::Taken(std::string_view prefix)
{
    auto it = m_Taken.find(prefix);
    if (it != m_Taken.end())
        return it->second;
    std::set<int>& taken = m_Taken[std::string(prefix)];
    for (const auto& object : m_Scene.Objects())
    {
        int number = 0;
        // An object being destroyed no longer holds its number.
        if (!object->IsDestroying() && ParseNumbered(object->Name(), prefix, number))
            taken.insert(number);
    }
    return taken;
}

bool OwnerNames::KeepIfNumbered(engine::GameObject& object, std::string_view prefix)
{
    int number = 0;
    if (!ParseNumbered(object.Name(), prefix, number))
        return false;
    auto claimed = m_Claimed.find(prefix);
    if (claimed == m_Claimed.end())
        claimed = m_Claimed.emplace(std::string(prefix), std::set<int>()).first;
    // The first object met with a number claims it; for a second one the insert fails.
    if (claimed->second.insert(number).second)
        return true;
    engine::Log::Warning("Two objects are named \"" + object.Name() + "\"; " + object.Path() +
                         " gets a new number so that their records stay apart");
    Assign(object, prefix);
    return true;
}

bool OwnerNames::Assign(engine::GameObject& object, std::string_view prefix)
{
    std::set<int>& taken = Taken(prefix);
    int number = engine::Random::Range(0, MaxNumber + 1);
    // Random draws while the numbers are sparse; a walk from the last draw once they are crowded.
    for (int attempt = 0; attempt < 32 && taken.contains(number); ++attempt)
        number = engine::Random::Range(0, MaxNumber + 1);
    // Counts upward and wraps from 9998 to 0. The 9999 steps come past each number, so one that is
    // still taken afterwards means that none is free.
    for (int step = 0; step <= MaxNumber && taken.contains(number); ++step)
        number = number == MaxNumber ? 0 : number + 1;
    if (taken.contains(number))
    {
        engine::Log::Error("Every number of \"" + std::string(prefix) + "\" is taken; " + object.Path() +
                           " keeps its name");
        return false;
    }
    taken.insert(number);
    // Claimed as well as taken, so a later object carrying this number counts as the duplicate.
    m_Claimed[std::string(prefix)].insert(number);
    object.SetName(NumberedName(prefix, number));
    return true;
}

} // namespace vh
