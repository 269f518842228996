#pragma once

namespace vh
{
class Console;
}

namespace vh::app
{

// `screenshot FILE`: a PNG of the next drawn frame, in window runs; headless runs have nothing to draw.
void RegisterScreenshotCommand(Console& console, bool windowed);

} // namespace vh::app
