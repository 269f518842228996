/*
 * Runs an engine without a window for tests: the constructor fixes the random seed and silences
 * stdout, and later calls build objects in the active scene and step it by fixed frames.
 */
#include "support/TestWorld.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace vh::test
{

TestWorld::TestWorld(std::uint64_t seed)
{
    engine::Random::Seed(seed);
    engine::Log::SetPrintToStdout(false);
    m_Input = m_Engine.AddSystem(std::make_unique<engine::InputSystem>());
}

// Members are destroyed after this body, so this engine is the current one while its objects go,
// even if another world was used last.
TestWorld::~TestWorld() { m_Engine.MakeCurrent(); }

void TestWorld::Step(int frames)
{
    for (int i = 0; i < frames; ++i)
        m_Engine.Step(kFrame);
}

void TestWorld::Advance(float seconds) { Step(static_cast<int>(std::ceil(seconds / kFrame - 1e-4f))); }

engine::GameObject* TestWorld::Create(const std::string& name, engine::GameObject* parent)
{
    m_Engine.MakeCurrent();
    return GetScene().CreateObject(name, parent ? &parent->GetTransform() : nullptr);
}

engine::GameObject* TestWorld::Build(const std::string& json, engine::GameObject* parent)
{
    m_Engine.MakeCurrent();
    // Parses without exceptions; malformed text comes back as a discarded value.
    auto j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded())
        return nullptr;
    return engine::ContentLoader::BuildFromJson(GetScene(), j, "test", parent ? &parent->GetTransform() : nullptr);
}

bool TestWorld::BuildScene(const std::string& json)
{
    m_Engine.MakeCurrent();
    auto j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded())
        return false;
    return engine::ContentLoader::BuildSceneFromJson(GetScene(), j, "test");
}

} // namespace vh::test
