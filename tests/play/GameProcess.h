#pragma once

#include <string>
#include <vector>

namespace vh::test
{

// One run of the game program as a child process, with its standard output captured. No shell is involved:
// the arguments reach the program as they are.
struct GameProcess
{
    std::string output;
    // "" for a clean exit with status 0, else what went wrong ("exit status 2", "killed by signal 11",
    // "timed out after 120 s").
    std::string failure;

    static GameProcess Run(const std::string& program, const std::vector<std::string>& args,
                           const std::string& input = {}, int timeoutSeconds = 120);
};

} // namespace vh::test
