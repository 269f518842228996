/*
 * Keeps achievement progress, best scores and the sign-in flag in the platform store, behind a
 * cache filled key by key on first read. Reports pass through the cached value, and only a rise is
 * written, flushed and then copied into the cache. Signing in or out refreshes an open panel,
 * which reads its values back through this service. The panel is held by a reference that may
 * become empty, so it is checked before each use.
 */
#include "platform/achievements/LocalAchievementService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "platform/achievements/LocalAchievementsPanel.h"
#include "platform/store/PlatformStore.h"

#include <cmath>

namespace vh::platform
{

// Doesn't touch the store; the first call to Current() does.
LocalAchievementService::LocalAchievementService(engine::Engine& engine, const AchievementCatalogue& catalogue)
    : m_Engine(engine), m_Catalogue(catalogue)
{
}

LocalAchievementService* LocalAchievementService::Of(engine::Engine& engine)
{
    // Gives nullptr when the engine has no achievement service or has one of another class.
    return dynamic_cast<LocalAchievementService*>(AchievementService::Of(engine));
}

LocalAchievementService::Cache& LocalAchievementService::Current() const
{
    KeyValueStore& store = PlatformStore::Get();
    // Stores are compared by address. On a change the whole cache is dropped, so values of the old
    // store can't hold back reports to the new one. A key changed in the same store by other code
    // is not noticed once it is cached.
    if (m_Cache.store != &store)
    {
        m_Cache = Cache{};
        m_Cache.store = &store;
        m_Cache.signedIn = !(store.TypeOf(SignedInKey) == ValueType::Int && store.GetInt(SignedInKey) == 0);
    }
    return m_Cache;
}

// ----- sign-in -----

bool LocalAchievementService::IsSignedIn() const { return Current().signedIn; }

void LocalAchievementService::SignIn()
{
    Cache& cache = Current();
    KeyValueStore& store = PlatformStore::Get();
    store.SetInt(SignedInKey, 1);
    store.Flush();
    // Must precede the refresh, which asks IsSignedIn() for the new state.
    cache.signedIn = true;
    if (LocalAchievementsPanel* panel = m_Panel ? m_Panel->GetComponent<LocalAchievementsPanel>() : nullptr)
        panel->Refresh();
}

void LocalAchievementService::SignOut()
{
    Cache& cache = Current();
    KeyValueStore& store = PlatformStore::Get();
    store.SetInt(SignedInKey, 0);
    store.Flush();
    cache.signedIn = false;
    if (LocalAchievementsPanel* panel = m_Panel ? m_Panel->GetComponent<LocalAchievementsPanel>() : nullptr)
        panel->Refresh();
}

// ----- reports -----

float LocalAchievementService::Progress(std::string_view id) const
{
    Cache& cache = Current();
    if (auto it = cache.progress.find(id); it != cache.progress.end())
        return it->second;
    KeyValueStore& store = PlatformStore::Get();
    const std::string key = ProgressStem + std::string(id);
    // Accepts a whole number as well as a float; a missing key or another type reads as 0.
    float value = 0.f;
    if (store.TypeOf(key) == ValueType::Float)
        value = store.GetFloat(key);
    else if (store.TypeOf(key) == ValueType::Int)
        value = static_cast<float>(store.GetInt(key));
    // A stored NaN would make every "not above" test fail and an infinity would block every
    // report, so both count as 0.
    if (!std::isfinite(value))
        value = 0.f;
    cache.progress.emplace(std::string(id), value);
    return value;
}

void LocalAchievementService::ReportProgress(std::string_view id, float percent)
{
    Cache& cache = Current();
    if (!cache.signedIn || id.empty() || !std::isfinite(percent))
        return;
    // Capping before the comparison keeps the unlock single: a report of 150 is stored as 100, and
    // a later 200 is also cut to 100 and returns below.
    percent = std::min(percent, 100.f);
    const float stored = Progress(id);
    if (percent <= stored)
        return;
    KeyValueStore& store = PlatformStore::Get();
    store.SetFloat(ProgressStem + std::string(id), percent);
    store.Flush();
    // The entry exists because Progress(id) above put it in the cache. It is updated before the
    // listeners run, so one that asks for the progress sees 100, and one that reports the same id
    // again returns early.
    cache.progress.find(id)->second = percent;
    if (percent >= 100.f)
    {
        engine::Log::Info("Achievement unlocked: " + std::string(id));
        SendUnlocked(std::string(id));
    }
}

int LocalAchievementService::BestScore(std::string_view leaderboard) const
{
    Cache& cache = Current();
    if (auto it = cache.scores.find(leaderboard); it != cache.scores.end())
        return it->second;
    KeyValueStore& store = PlatformStore::Get();
    const std::string key = ScoreStem + std::string(leaderboard);
    // -1 stands for no score, which also covers a value that is not an integer.
    const int value = store.TypeOf(key) == ValueType::Int ? store.GetInt(key) : -1;
    cache.scores.emplace(std::string(leaderboard), value);
    return value;
}

void LocalAchievementService::ReportScore(std::string_view leaderboard, int score)
{
    Cache& cache = Current();
    // BestScore comes last in the test, so a report that gets past it has a cache entry for the
    // update below. With no score yet the bar is -1: a score of 0 is stored, and negative scores
    // are dropped.
    if (!cache.signedIn || leaderboard.empty() || score <= BestScore(leaderboard))
        return;
    KeyValueStore& store = PlatformStore::Get();
    store.SetInt(ScoreStem + std::string(leaderboard), score);
    store.Flush();
    cache.scores.find(leaderboard)->second = score;
}

std::string LocalAchievementService::Name(std::string_view id, std::string_view languageCode) const
{
    const AchievementCatalogue::Achievement* achievement = m_Catalogue.FindAchievement(id);
    return achievement ? achievement->name.In(languageCode) : std::string(id);
}

// ----- the panel -----

void LocalAchievementService::ShowAchievements(std::vector<AchievementProgress> progress, std::string_view languageCode)
{
    // Leaves at most one panel open, and a second call rebuilds it with the new progress and
    // language.
    CloseAchievements();
    m_Panel = engine::Ref<engine::GameObject>(
        LocalAchievementsPanel::Build(m_Engine.ActiveScene(), *this, std::move(progress), languageCode));
}

bool LocalAchievementService::IsShowingAchievements() const
{
    const engine::GameObject* panel = m_Panel.Get();
    // A panel already being destroyed counts as closed, even while the reference still finds it.
    return panel && !panel->IsDestroying();
}

void LocalAchievementService::CloseAchievements()
{
    if (engine::GameObject* panel = m_Panel.Get(); panel && !panel->IsDestroying())
    {
        // Switched off first, so that hiding it does not depend on when the destruction is carried
        // out.
        panel->SetActive(false);
        m_Engine.Destroy(panel);
    }
    m_Panel = {};
}

// ----- console -----

std::vector<std::string> LocalAchievementService::Describe() const
{
    std::vector<std::string> lines;
    for (const AchievementCatalogue::Achievement& a : m_Catalogue.achievements)
    {
        const float progress = Progress(a.id);
        // The lock state is judged on the unrounded percent, not on the one-decimal text.
        lines.push_back("achievement " + a.id + " progress " + engine::NumberText::Fixed(progress, 1) +
                        (progress >= 100.f ? " unlocked" : " locked"));
    }
    for (const AchievementCatalogue::Leaderboard& l : m_Catalogue.leaderboards)
    {
        const int best = BestScore(l.id);
        lines.push_back("leaderboard " + l.id + " best " + (best < 0 ? std::string("none") : std::to_string(best)));
    }
    lines.push_back(std::string("signed in ") + (IsSignedIn() ? "true" : "false"));
    return lines;
}

} // namespace vh::platform
