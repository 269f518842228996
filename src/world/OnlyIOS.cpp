/*
 * Logs one line, then deactivates its own object at start.
 */
#include "world/OnlyIOS.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace vh
{

void OnlyIOS::Start()
{
    engine::Log::Info("Android");
    GetGameObject().SetActive(false);
}

} // namespace vh
