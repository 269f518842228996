// The authored held objects and surfaces against the item database and the player they belong to.
#include "EquipmentWorld.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "world/SurfaceDatabase.h"

#include <gtest/gtest.h>
#include <set>

namespace vh::test
{
namespace
{

// The check runs both ways: each held object must name a real item, and each item marked as
// aimable must have a held object.
TEST(HeldContent, EveryAimableItemHasAHeldObjectAndEveryObjectNamesAnItem)
{
    // These are the authored items, loaded apart from the small database that EquipmentWorld makes
    // for itself.
    ItemDatabase items;
    ASSERT_TRUE(ItemDatabase::LoadDefault(items));
    EquipmentWorld world;
    engine::GameObject* authored = world.Build(R"({"name": "FPSController", "template": "Player"})");
    // The log is gathered before the assertion, so a failed build of the template reports its
    // reasons.
    std::string errors;
    for (const engine::LogLine& line : world.Log().Lines())
        errors += line.text + "\n";
    ASSERT_TRUE(authored) << errors;
    const FPManager* manager = authored->GetComponent<FPManager>();
    ASSERT_TRUE(manager);
    const auto* worldCamera = manager->m_WorldCamera->GetComponent<engine::Camera>();
    const float capsule = authored->GetComponent<engine::CharacterController>()->m_Radius;

    std::set<std::string> held;
    for (const engine::Ref<FPObject>& object : manager->m_Objects)
    {
        const std::string& name = object->m_ObjectName;
        EXPECT_NE(items.FindItemByName(name), nullptr) << "'" << name << "' is not an item";
        // insert reports false in `second` when the name is already in the set. The same set
        // answers the reverse check further down.
        EXPECT_TRUE(held.insert(name).second) << "'" << name << "' has two held objects";
        EXPECT_FALSE(object->GetGameObject().ActiveSelf()) << name << " is put away at the start";
        // Drawing an object moves the world camera to its m_TargetFOV, so equal values mean that
        // the view does not zoom on a draw.
        EXPECT_EQ(static_cast<float>(object->m_TargetFOV), worldCamera->m_FieldOfView) << name;
        if (const auto* melee = dynamic_cast<const FPMelee*>(object.Get()))
        {
            EXPECT_GT(melee->m_MaxReach, capsule) << name << " must reach past the capsule the ray starts in";
        }
        if (const auto* gun = dynamic_cast<const FPHitscan*>(object.Get()))
        {
            EXPECT_LT(gun->m_AimSpread, gun->m_NormalSpread) << name;
            // The shooter's own layer must stay out of the mask, or a shot that starts inside the
            // player could hit the player.
            EXPECT_FALSE(gun->m_Mask & engine::Layers::Bit(engine::Layers::NameToLayer("Player"))) << name;
        }
        if (const auto* tool = dynamic_cast<const FPTool*>(object.Get()))
        {
            EXPECT_EQ(tool->m_DamagePerHit, 15.f) << name;
            // rfind with position 0 matches only at the start of the name, so "Metal Hatchet"
            // expects 1 and a name without that prefix 0.5.
            EXPECT_EQ(tool->m_Efficiency, name.rfind("Metal", 0) == 0 ? 1.f : 0.5f) << name;
        }
    }
    for (const std::string& name : items.GetAllItemNames())
    {
        const ItemData* item = items.FindItemByName(name);
        bool aimable = false;
        // Once one marker is found the flag stays true, whatever properties follow it.
        for (const ItemProperty::Value& value : item->m_PropertyValues)
            aimable = aimable || value.m_Name == "Aim0" || value.m_Name == "Aim1";
        if (aimable)
        {
            EXPECT_TRUE(held.contains(name)) << "'" << name << "' can be aimed but has no held object";
        }
    }
    // These three are asked for by name, so they are covered whether or not they carry an aim
    // marker.
    for (const char* name : {"Building Plan", "Building Hammer", "Refillable Bottle"})
        EXPECT_TRUE(held.contains(name)) << name;
}

TEST(HeldContent, TheSurfacesFileHasEverySurfaceAndKnownClips)
{
    const SurfaceDatabase& surfaces = SurfaceDatabase::Default();
    // ASSERT rather than EXPECT: the lookups below rely on these entries, so there is no point in
    // going on without them.
    for (const char* name : {"Default", "Wood", "Stone", "Ground", "Flesh", "Metal"})
        ASSERT_NE(surfaces.Find(name), nullptr) << name;
    EXPECT_EQ(surfaces.Get("Wood").PickSound(SurfaceSound::Chop), "hit_wood");
    // An unknown name and a null object both fall back to "Default", which is why a file without
    // that entry is rejected in the next test.
    EXPECT_EQ(surfaces.Get("no such surface").m_Name, "Default");
    EXPECT_EQ(surfaces.SurfaceOf(nullptr).m_Name, "Default");
}

TEST(HeldContent, ABadSurfacesFileIsOneLineNamingTheEntryAndField)
{
    // `error` is the beginning of the expected message, and some entries stop early to leave the
    // rest of the wording open. Entries are counted from 1, so the repeated "Default" is reported
    // at surface 2.
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"surfaces": [{"name": "Wood"}]})", "surfaces.json: field 'surfaces': expected a surface named 'Default'"},
        {R"({"surfaces": [{"name": "Default", "sounds": {"Chopp": ["hit_wood"]}}]})",
         "surfaces.json: surface 1, field 'sounds', field 'Chopp': no such sound kind"},
        {R"({"surfaces": [{"name": "Default", "sounds": {"Chop": "hit_wood"}}]})",
         "surfaces.json: surface 1, field 'sounds', field 'Chop': expected"},
        {R"({"surfaces": [{"name": "Default", "sounds": {"Chop": [""]}}]})",
         "surfaces.json: surface 1, field 'sounds', field 'Chop': expected clip names that are not empty"},
        {R"({"surfaces": [{"name": "Default", "effectColor": "blue-ish"}]})",
         "surfaces.json: surface 1, field 'effectColor': expected"},
        {R"({"surfaces": [{"name": "Default"}, {"name": "Default"}]})",
         "surfaces.json: surface 2, field 'name': 'Default' is given twice"},
        {R"({"surfaces": [{"name": "Default", "colour": "#FFFFFF"}]})",
         "surfaces.json: surface 1, field 'colour': no such field"},
        {R"({"surface": []})", "surfaces.json: field 'surfaces':"},
        {"[1, 2]", "surfaces.json: expected one object"},
        {"{", "surfaces.json"},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> errors;
        SurfaceDatabase::Parse(c.text, "surfaces.json", errors);
        // Stops here on an empty list, because front() below needs at least one error.
        ASSERT_FALSE(errors.empty()) << c.text;
        // Only the first error is compared. rfind returns 0 when the message starts with the
        // expected text and npos when it does not.
        EXPECT_EQ(errors.front().rfind(c.error, 0), 0u) << c.text << " gave " << errors.front();
    }
}

} // namespace
} // namespace vh::test
