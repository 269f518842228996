#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "persistence/GameStores.h"
#include "persistence/SaveStore.h"
#include "persistence/SettingsStore.h"
#include "platform/net/NetSystem.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "support/NetTestServers.h"
#include "support/TestWorld.h"
#include "ui/daily/DailyReward.h"
#include "ui/daily/TimeManager.h"
#include "ui/daily/UiDailyComponents.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>

namespace vh::test
{

// What the daily reward needs of the main-menu controller: RewardC (+100 coins, "Coins" saved, panel
// closed) and Kapat (panel closed).
class FixtureMenu : public engine::Component
{
public:
    int rewards = 0;
    int closes = 0;
    void RewardC()
    {
        ++rewards;
        SaveStore& store = SaveStore::Get();
        store.SetInt("Coins", store.GetInt("Coins") + 100);
        store.Flush();
    }
    void Kapat() { ++closes; }
};

inline void RegisterDailyFixture()
{
    engine::RegisterUiComponents();
    RegisterUiDailyComponents();
    engine::ComponentRegistry::Instance().Register<FixtureMenu>("Menu");
    auto& operations = engine::OperationRegistry::Instance();
    operations.Add<FixtureMenu>("Menu", "RewardC", &FixtureMenu::RewardC);
    operations.Add<FixtureMenu>("Menu", "Kapat", &FixtureMenu::Kapat);
}

struct Wait
{
    int hours = 0;
    int minutes = 0;
    int seconds = 30;
};

// The persistent TimeManager and a main menu's canvas: the controller "Menu" and the daily panel with its
// label, ring and chest. nullptr when it does not build.
inline DailyReward* BuildDailyMenu(TestWorld& world, Wait wait, bool withTimeManager = true,
                                   FixtureMenu** menu = nullptr)
{
    if (withTimeManager)
    {
        EXPECT_TRUE(world.Build(R"({"name": "TimeManager", "components": [{"type": "TimeManager"}]})"));
    }
    const std::string json = R"({
        "name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [
            {"name": "Menu", "components": [{"type": "RectTransform"}, {"type": "Menu"}]},
            {"name": "DailyReward",
             "components": [
                {"type": "RectTransform", "m_SizeDelta": [400, 300]},
                {"type": "DailyReward", "timeLabel": "Label", "_progress": "Ring", "Chest": "Chest",
                 "hours": )" +
                             std::to_string(wait.hours) + R"(, "minutes": )" + std::to_string(wait.minutes) +
                             R"(, "seconds": )" + std::to_string(wait.seconds) + R"(,
                 "RewardToEarn": 100, "Oyun": "/Canvas/Menu"}],
             "children": [
                {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                {"name": "Ring", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                {"name": "Chest", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]
    })";
    engine::GameObject* canvas = world.Build(json);
    if (!canvas)
        return nullptr;
    if (menu)
        *menu = canvas->GetTransform().Find("Menu")->GetGameObject().GetComponent<FixtureMenu>();
    return canvas->GetTransform().Find("DailyReward")->GetGameObject().GetComponent<DailyReward>();
}

// What a restart finds of a world's stores: only what was committed.
struct Committed
{
    platform::MemoryKeyValueStore settings;
    platform::MemoryKeyValueStore save;
};

// A headless main menu with the daily panel on memory stores, a network system and the test CA trusted.
class DailyWorld : public TestWorld
{
public:
    // Fresh stores, or those a restart finds (the earlier world must be gone).
    explicit DailyWorld(const Committed* before = nullptr,
                        platform::HttpClient::Options options = platform::HttpClient::Options())
    {
        RegisterDailyFixture();
        if (before)
        {
            auto s = std::make_unique<platform::MemoryKeyValueStore>(before->settings.Reopened());
            auto g = std::make_unique<platform::MemoryKeyValueStore>(before->save.Reopened());
            settings = s.get();
            save = g.get();
            GameStores::Use(std::move(s), std::move(g));
        }
        else
        {
            auto stores = GameStores::UseMemory();
            settings = static_cast<platform::MemoryKeyValueStore*>(&stores.settings);
            save = static_cast<platform::MemoryKeyValueStore*>(&stores.save);
            SettingsStore::Get().SetString("NetCaFile", TestCertificates::Get().caFile);
            SettingsStore::Get().Flush();
        }
        net = GetEngine().AddSystem(std::make_unique<platform::NetSystem>(std::move(options)));
    }
    ~DailyWorld() override { GameStores::Close(); }

    Committed Restart() const { return {settings->Reopened(), save->Reopened()}; }

    void UseUrl(const std::string& url)
    {
        SettingsStore::Get().SetString("TimeUrl", url);
        SettingsStore::Get().Flush();
    }

    // The persistent TimeManager and the menu's canvas with the daily panel; nullptr when it does not build.
    DailyReward* BuildMenu(Wait wait = {}, bool withTimeManager = true)
    {
        daily = BuildDailyMenu(*this, wait, withTimeManager, &menu);
        return daily;
    }

    // Steps frames (with a little real time for the network) until `done`, at most `seconds` of real time.
    template <class F>
    bool StepUntil(F done, double seconds = 15.0)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < deadline)
        {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    bool SettleCheck(double seconds = 15.0)
    {
        Step();
        return StepUntil([this] { return daily && !daily->CheckInFlight(); }, seconds);
    }

    std::string Label() const { return daily ? daily->Label() : std::string(); }
    std::string Chest() const
    {
        const engine::Color c = daily->Chest->GetColor();
        return c.g == 0.f ? "red" : "white";
    }
    float Ring() const { return daily->_progress->FillAmount(); }
    // What a restart would find.
    std::string CommittedTimer() const { return save->Reopened().GetString("_timer", "(none)"); }
    int CommittedDate() const { return save->Reopened().GetInt("_date", -1); }
    int CommittedCoins() const { return save->Reopened().GetInt("Coins", 0); }

    platform::MemoryKeyValueStore* settings = nullptr;
    platform::MemoryKeyValueStore* save = nullptr;
    platform::NetSystem* net = nullptr;
    DailyReward* daily = nullptr;
    FixtureMenu* menu = nullptr;
};

// A trusted time server answering `answer`.
inline std::unique_ptr<TimeServer> Server(const std::string& answer, TimeServer::Mode mode = TimeServer::Mode::Normal,
                                          TimeServer::Tls tls = TimeServer::Tls::Trusted, double slowSeconds = 30.0)
{
    std::string failure;
    auto server = TimeServer::Start(answer, mode, tls, &failure, slowSeconds);
    EXPECT_TRUE(server) << failure;
    return server;
}

} // namespace vh::test
