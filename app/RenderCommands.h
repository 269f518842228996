#pragma once

namespace vh
{
class Console;
}

namespace vh::app
{

// `print render` (what the last frame drew, pass by pass, with the GPU's timers), `print render timed` (the
// same over frames with serialised timing), `render shadows on|off` (the engine's shadow mode, until the next
// quality change) and `render scale S` (the player's render scale, stored).
void RegisterRenderCommands(Console& console);

} // namespace vh::app
