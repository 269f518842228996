#pragma once

#include "platform/store/ForwardingKeyValueStore.h"

#include <string>
#include <string_view>

namespace vh
{

// The player's settings ("Language", "Quality", "SES", ...) as the game sees them: the settings store of this
// run (GameStores) with one ordering rule for Flush. Reach it with SettingsStore::Get(). Main thread only.
class SettingsStore final : public platform::ForwardingKeyValueStore
{
public:
    static SettingsStore& Get();
    // The current-language rule: Turkish exactly when "Language" equals "TURKISH".
    static bool IsTurkish();

    // A key moved into SaveStore by a take-over read is only deleted here once SaveStore holds it on disk, so the
    // save store is flushed first while such a move is pending (and this flush waits for the end of a save in
    // progress).
    bool Flush() override;

private:
    SettingsStore() = default;
    platform::KeyValueStore& Target() const override;
};

} // namespace vh
