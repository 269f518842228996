#pragma once

#include "engine/core/Component.h"

namespace vh
{

// For authoring builds: wipes both stores when it is created.
class DeleteAll : public engine::Component
{
public:
    void Awake() override;

    // Deletes everything in SettingsStore and SaveStore and commits the wipe.
    static void WipeStores();
};

} // namespace vh
