#pragma once

#include "platform/store/ForwardingKeyValueStore.h"

#include <string>
#include <string_view>

namespace vh
{

// The game state as the game sees it: the save store of this run (GameStores) with two rules of its own.
// Reach it with SaveStore::Get(). Main thread only.
//
// Take-over: a typed read of a key this store does not hold, while SettingsStore holds that key with the type
// asked for, returns the settings value and moves it here (written here, deleted there).
//
// One save, one commit: while a SaveScope is open, Flush only notes that a flush was asked for; the scope's
// Commit (or its end) flushes once. Owners that flush after writing their own keys therefore never commit half
// of a save.
class SaveStore final : public platform::ForwardingKeyValueStore
{
public:
    static SaveStore& Get();

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    // Inside a save: deferred to the end of the save (returns true). Otherwise flushes the store.
    bool Flush() override;

    // Marks one full save. Scopes nest; only the outermost one commits.
    class SaveScope
    {
    public:
        SaveScope();
        // Ends the scope without Commit: flushes the stores only if someone asked for it meanwhile.
        ~SaveScope();
        SaveScope(const SaveScope&) = delete;
        SaveScope& operator=(const SaveScope&) = delete;

        // Ends the scope: flush SettingsStore, then SaveStore, as one save. False when a flush failed (logged by
        // the store). The outermost scope flushes; an inner one only asks the outer one to.
        bool Commit();

    private:
        bool m_Open = true;
    };

    bool InSave() const { return m_SaveDepth > 0; }
    // A value moved from SettingsStore that this store has not committed yet.
    bool HasUncommittedTakeOvers() const { return m_UncommittedTakeOvers; }

    // Plumbing of SettingsStore and GameStores.
    void DeferSettingsFlush() { m_SettingsFlushAsked = true; }
    void ResetState();

private:
    SaveStore() = default;
    platform::KeyValueStore& Target() const override;
    void TakeOver(std::string_view key, platform::ValueType type) const;
    bool EndSave(bool commit);

    int m_SaveDepth = 0;
    bool m_FlushAsked = false;
    bool m_SettingsFlushAsked = false;
    mutable bool m_UncommittedTakeOvers = false;
};

} // namespace vh
