/*
 * Reads the command line from left to right into an Options value and tells the caller whether to
 * run, to exit cleanly or to exit with an error. The first bad argument ends the parsing with one
 * line on stderr. The number helpers accept a value only if the whole text is used up. An option
 * given twice keeps its last value, and the check on a combination of options waits until the loop
 * is done, so their order doesn't matter there.
 */
#include "Options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace vh::app
{
namespace
{

// Printed as it stands. The limits, defaults and option names are repeated by hand, so a change in
// the parser needs one here too.
constexpr const char* kHelp = R"(Usage: vornhal [options]

  --headless          run without a window, sound or GPU at a fixed 1/60 s step
  --demo              let the built-in demo player play, in a temporary folder unless --data-dir is given
                      (what a machine without a display runs)
  --script FILE       run console commands from FILE, one per line
  --console           read console commands from standard input
  --scene NAME        start in scene NAME instead of the start scene
  --seconds N         stop after N seconds of play (at most 86400)
  --seed N            seed the random generator so a run can be repeated
  --data-dir DIR      keep saves, settings, logs and caches under DIR
  --log-level LEVEL   info, warning or error
  --window WxH        window size (default 1280x720)
  --fullscreen        open full screen
  --device-language CODE  act as a device set to this language ("tr", "en")
  --screenshot FILE   write a PNG of the screen after --seconds of play
  --bench             play "NewMap" for a fixed time and print frame-time figures, without and then with
                      shadows
  --bench-pass PASS   --bench with only one of its passes: default or shadows
  --help              show this help
  --version           show the version
)";

// Longer runs are a typo or a hang in the making: one day of play is plenty for any test or demo.
constexpr double kMaxSeconds = 86400.0;

// from_chars is content with a valid beginning, so the end is compared as well: "12s" stops at the
// "s" and is refused. It does read "inf" and "nan", which is why the caller tests for a finite
// number.
bool ParseDouble(std::string_view text, double& out)
{
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

// An unsigned target makes from_chars refuse a minus sign, and a number too big for 64 bits comes
// back as an error.
bool ParseUint(std::string_view text, std::uint64_t& out)
{
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

bool ParseSize(std::string_view text, int& w, int& h)
{
    // In "1280x720" the x is at index 4, so the width is read from "1280" and the height from
    // "720". "1280x" fails on the empty height, and "800x600x2" because the second number stops
    // before the end.
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos)
        return false;
    auto [p1, e1] = std::from_chars(text.data(), text.data() + x, w);
    auto [p2, e2] = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
    return e1 == std::errc() && e2 == std::errc() && p1 == text.data() + x && p2 == text.data() + text.size() &&
           w > 0 && h > 0;
}

// Errors go to stderr, while help and version go to stdout.
void Fail(const std::string& message) { std::fprintf(stderr, "vornhal: %s (see --help)\n", message.c_str()); }

} // namespace

ParseResult ParseOptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        // Moves `i` on to the value, so the loop doesn't take it for an option. The next argument
        // is used whatever it looks like: "--scene --demo" names a scene "--demo". When nothing
        // follows, it prints the error itself and returns null.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc)
            {
                Fail(std::string(name) + " needs a value");
                return nullptr;
            }
            return argv[++i];
        };
        // Ends the parsing at once; arguments after it are not looked at.
        if (arg == "--help" || arg == "-h")
        {
            std::fputs(kHelp, stdout);
            return ParseResult::ExitOk;
        }
        if (arg == "--version")
        {
            std::printf("vornhal %s\n", VH_VERSION);
            return ParseResult::ExitOk;
        }
        if (arg == "--headless")
            o.headless = true;
        else if (arg == "--demo")
            o.demo = true;
        else if (arg == "--console")
            o.console = true;
        else if (arg == "--bench")
            o.bench = true;
        else if (arg == "--fullscreen")
            o.fullscreen = true;
        else if (arg == "--scene" || arg == "--data-dir" || arg == "--script" || arg == "--screenshot" ||
                 arg == "--log-level" || arg == "--device-language")
        {
            // argv[i] is read before the lambda moves `i`, so the message names the option and not
            // its value.
            const char* v = value(argv[i]);
            if (!v)
                return ParseResult::ExitError;
            if (arg == "--scene")
                o.scene = v;
            else if (arg == "--data-dir")
                o.dataDir = v;
            else if (arg == "--script")
                o.scriptFile = v;
            else if (arg == "--screenshot")
                o.screenshotFile = v;
            else if (arg == "--device-language")
                o.deviceLanguage = v;
            else
            {
                o.logLevel = v;
                // Refused here, so a run that goes ahead has one of these three names.
                if (o.logLevel != "info" && o.logLevel != "warning" && o.logLevel != "error")
                {
                    Fail("unknown log level '" + o.logLevel + "'");
                    return ParseResult::ExitError;
                }
            }
        }
        else if (arg == "--bench-pass")
        {
            const char* v = value("--bench-pass");
            if (!v)
                return ParseResult::ExitError;
            o.benchPass = v;
            if (o.benchPass != "default" && o.benchPass != "shadows")
            {
                Fail("--bench-pass needs default or shadows, not '" + o.benchPass + "'");
                return ParseResult::ExitError;
            }
            // Naming a pass turns the bench on, so --bench needn't be given too.
            o.bench = true;
        }
        else if (arg == "--seconds")
        {
            const char* v = value("--seconds");
            double s = 0;
            // The null test comes first because ParseDouble can't take a null. isfinite is needed
            // for "nan", which would slip through both comparisons. 0 is allowed.
            if (!v || !ParseDouble(v, s) || !std::isfinite(s) || s < 0 || s > kMaxSeconds)
            {
                // With no value at all, the lambda has already printed its message, so a second
                // one is held back.
                if (v)
                    Fail(std::string("--seconds needs a number of seconds from 0 to 86400 (one day), not '") + v + "'");
                return ParseResult::ExitError;
            }
            o.seconds = s;
        }
        else if (arg == "--seed")
        {
            const char* v = value("--seed");
            std::uint64_t s = 0;
            if (!v || !ParseUint(v, s))
            {
                if (v)
                    Fail(std::string("--seed needs a whole number, not '") + v + "'");
                return ParseResult::ExitError;
            }
            // Held in an optional, so --seed 0 is a real seed and differs from no seed.
            o.seed = s;
        }
        else if (arg == "--window")
        {
            const char* v = value("--window");
            // Writes straight into the options, perhaps only the width when the height is bad; the
            // error return then ends the parsing.
            if (!v || !ParseSize(v, o.windowWidth, o.windowHeight))
            {
                if (v)
                    Fail(std::string("--window needs WIDTHxHEIGHT, not '") + v + "'");
                return ParseResult::ExitError;
            }
            // Tells a chosen 1280x720 apart from the default of the same size.
            o.windowSizeGiven = true;
        }
        else
        {
            Fail("unknown option '" + std::string(arg) + "'");
            return ParseResult::ExitError;
        }
    }
    // Checked after the loop, so it catches the pair in either order.
    if (o.headless && !o.screenshotFile.empty())
    {
        Fail("--screenshot needs a window; with --headless nothing is drawn");
        return ParseResult::ExitError;
    }
    return ParseResult::Run;
}

} // namespace vh::app
