/*
 * Looks up the active scene's message feed, yielding nullptr when there is no current engine.
 */
#include "core/MessageFeed.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace vh
{

MessageFeed* MessageFeed::Instance()
{
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->ActiveScene().Singleton<MessageFeed>() : nullptr;
}

} // namespace vh
