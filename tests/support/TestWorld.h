#pragma once

#include "engine/core/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "support/LogCapture.h"

#include <string>

namespace vh::test
{

// A headless engine stepping a fixed 1/60 s frame, with scripted input and a log capture. Build scenes from
// code (Create) or JSON (Build, BuildScene); drive them with Step and Advance.
class TestWorld
{
public:
    static constexpr float kFrame = 1.f / 60.f;

    explicit TestWorld(std::uint64_t seed = 12345);
    virtual ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    engine::Engine& GetEngine() { return m_Engine; }
    engine::Scene& GetScene() { return m_Engine.ActiveScene(); }
    engine::InputSystem& Input() { return *m_Input; }
    LogCapture& Log() { return m_Log; }

    void Step(int frames = 1);
    // Steps whole frames until at least `seconds` of real time have passed.
    void Advance(float seconds);

    engine::GameObject* Create(const std::string& name, engine::GameObject* parent = nullptr);
    // One object tree from JSON text; nullptr (and the errors in the log) when the content is bad.
    engine::GameObject* Build(const std::string& json, engine::GameObject* parent = nullptr);
    bool BuildScene(const std::string& json);

    bool ExpectLogged(const std::string& text) const { return m_Log.Contains(text); }

private:
    LogCapture m_Log;
    engine::Engine m_Engine;
    engine::InputSystem* m_Input = nullptr;
};

} // namespace vh::test
