#pragma once

#include <memory>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace vh::test
{

// What a child game sees of the environment: this process's, with some variables removed and some set.
struct GameEnvironment
{
    std::vector<std::string> unset;
    std::vector<std::pair<std::string, std::string>> set;
};

// One run of the game program as a child process, with its standard output and error captured. No shell is
// involved: the arguments reach the program as they are.
struct GameProcess
{
    std::string output;
    std::string errors;
    // "" for a clean exit with status 0, else what went wrong ("exit status 2", "killed by signal 11",
    // "timed out after 120 s").
    std::string failure;

    static GameProcess Run(const std::string& program, const std::vector<std::string>& args,
                           const std::string& input = {}, int timeoutSeconds = 120,
                           const GameEnvironment& environment = {});
};

// A game left running while the test does something else beside it; killed if never finished.
class RunningGame
{
public:
    static std::unique_ptr<RunningGame> Start(const std::string& program, const std::vector<std::string>& args,
                                              const GameEnvironment& environment = {});
    ~RunningGame();

    pid_t Pid() const { return m_Pid; }
    // "" when started, else why not.
    const std::string& StartFailure() const { return m_StartFailure; }
    void Write(const std::string& text);
    // Reads standard output until it holds `text`; false on timeout or when the game ended first.
    bool WaitForOutput(const std::string& text, int timeoutSeconds);
    // Closes standard input, reads to the end and waits for the exit.
    GameProcess Finish(int timeoutSeconds = 120);

private:
    RunningGame() = default;
    // Reads what is there within `milliseconds`; false once both outputs are closed.
    bool Read(int milliseconds);

    pid_t m_Pid = -1;
    int m_In = -1;
    int m_Out = -1;
    int m_Err = -1;
    std::string m_StartFailure;
    GameProcess m_Result;
};

} // namespace vh::test
