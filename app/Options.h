#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vh::app
{

// What the command line asked for.
struct Options
{
    bool headless = false;
    bool demo = false;
    bool console = false;
    bool bench = false;
    // --bench-pass: "default" or "shadows" runs only that pass of the bench; empty runs both.
    std::string benchPass;
    bool fullscreen = false;
    std::string scene = "Start";
    std::optional<double> seconds;
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    std::string scriptFile;
    std::string screenshotFile;
    std::string logLevel = "info";
    // Stands in for the device's language ("tr", "en_GB").
    std::string deviceLanguage;
    int windowWidth = 1280;
    int windowHeight = 720;
    // --window was given.
    bool windowSizeGiven = false;
};

enum class ParseResult
{
    Run,
    ExitOk,
    ExitError,
};

// Parses argv; prints help, version or a one-line error itself.
ParseResult ParseOptions(int argc, char** argv, Options& options);

} // namespace vh::app
