/*
 * Parses the command line, then either exits at once with 0 or 64 or runs the application with the
 * parsed options.
 */
#include "Application.h"
#include "Options.h"

int main(int argc, char** argv)
{
    vh::app::Options options;
    switch (vh::app::ParseOptions(argc, argv, options))
    {
    case vh::app::ParseResult::ExitOk:
        return 0;
    case vh::app::ParseResult::ExitError:
        return 64;
    case vh::app::ParseResult::Run:
        break;
    }
    return vh::app::Application(std::move(options)).Run();
}
