#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace vh::engine
{
class GameObject;
class Scene;
} // namespace vh::engine

namespace vh
{

// The numbered object names of storage boxes and stations ("Storage - 42", "Furnace - 7"), which key their slot
// records. One instance serves one save: a number is drawn at random from 0..9998 but never one that an object of
// the scene already carries under the same prefix, and a numbered name met twice in the save is given a new
// number the second time, so no two owners ever write the same keys.
class OwnerNames
{
public:
    static constexpr int MaxNumber = 9998;

    explicit OwnerNames(const engine::Scene& scene);

    // When `object` already carries `prefix` + a number: keeps it (or renumbers a duplicate) and returns true.
    bool KeepIfNumbered(engine::GameObject& object, std::string_view prefix);
    // Renames `object` to `prefix` + a free number. False (logged, name kept) when every number is taken.
    bool Assign(engine::GameObject& object, std::string_view prefix);

    // `name` is `prefix` followed by a number 0..MaxNumber in plain decimal.
    static bool ParseNumbered(std::string_view name, std::string_view prefix, int& number);

private:
    std::set<int>& Taken(std::string_view prefix);

    const engine::Scene& m_Scene;
    // Numbers carried by any object of the scene, per prefix; gathered when the first number is drawn.
    std::map<std::string, std::set<int>, std::less<>> m_Taken;
    // Numbers already kept or given in this save.
    std::map<std::string, std::set<int>, std::less<>> m_Claimed;
};

} // namespace vh
