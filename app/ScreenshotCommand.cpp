/*
 * Registers a console command that asks the renderer for a picture and then waits for the outcome.
 * The handler checks the kind of run and the file name, gives the renderer a callback, and returns
 * a pending result whose poll reads the state that callback sets.
 */
#include "ScreenshotCommand.h"

#include "console/Console.h"
#include "console/ConsoleCall.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

#include <memory>

namespace vh::app
{

void RegisterScreenshotCommand(Console& console, bool windowed)
{
    console.Register("screenshot", "screenshot FILE", [windowed](ConsoleCall& call) {
        auto* render = call.GetEngine().GetSystem<engine::RenderSystem>();
        if (!windowed || !render)
            return ConsoleResult::Error("screenshots need the window; this run is headless");
        const std::string& file = call.Arg(0);
        if (file.empty())
            return call.BadArgument(0, "must name a file");
        // 0 waiting, 1 written, 2 failed; the picture is taken when the frame is drawn.
        auto state = std::make_shared<int>(0);
        // Both lambdas hold the shared state by value, so it outlives this handler, which can
        // return before the callback has run.
        render->RequestScreenshot(file, [state](bool written) { *state = written ? 1 : 2; });
        return ConsoleResult::Pending([state, file](ConsoleCall&) {
            if (*state == 0)
                return ConsoleResult::Continue();
            return *state == 1 ? ConsoleResult::Ok()
                               : ConsoleResult::Error("the screenshot '" + file + "' was not written (see the log)");
        });
    });
}

} // namespace vh::app
