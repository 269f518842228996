/*
 * Starts a program as a child process on three pipes and gathers what it prints and how it ends.
 * Start forks and keeps the parent's pipe ends, Write feeds standard input, and Read takes the
 * child's bytes and adds them to m_Result. WaitForOutput and Finish both loop over Read against a
 * deadline, so text gathered while waiting is still in the result that Finish returns. Finish
 * closes the input and reaps the child, so it comes last.
 */
#include "GameProcess.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vh::test
{
namespace
{
using Clock = std::chrono::steady_clock;

std::string Decimal(int value)
{
    char buffer[16];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    // to_chars writes no terminator, so the string's length comes from the end pointer.
    return std::string(buffer, end);
}

std::vector<std::string> ChildEnvironment(const GameEnvironment& environment)
{
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e)
    {
        const std::string_view entry(*e);
        const std::string_view name = entry.substr(0, entry.find('='));
        const auto named = [name](const std::string& n) { return n == name; };
        // An inherited variable that is also in `set` is dropped here, so the child sees it once,
        // with the new value. A name in both `unset` and `set` ends up set.
        if (std::none_of(environment.unset.begin(), environment.unset.end(), named) &&
            std::none_of(environment.set.begin(), environment.set.end(),
                         [name](const auto& pair) { return pair.first == name; }))
            entries.emplace_back(entry);
    }
    for (const auto& [name, value] : environment.set)
        entries.push_back(name + "=" + value);
    return entries;
}

long long MillisecondsUntil(Clock::time_point deadline)
{
    // The cast drops the fraction: with 0.6 ms left this gives 0, which the callers take as time
    // over.
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
}

void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}
} // namespace

std::unique_ptr<RunningGame> RunningGame::Start(const std::string& program, const std::vector<std::string>& args,
                                                const GameEnvironment& environment)
{
    std::unique_ptr<RunningGame> game(new RunningGame());
    int out[2], err[2], in[2];
    // O_CLOEXEC keeps the parent's ends out of the program: if it held in[1] itself, it would
    // never see the end of its input. The dup2 copies don't carry the flag.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0 || ::pipe2(in, O_CLOEXEC) != 0)
    {
        game->m_StartFailure = "couldn't make pipes";
        return game;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::vector<std::string> entries = ChildEnvironment(environment);
    std::vector<char*> envp;
    for (const std::string& e : entries)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    const pid_t pid = ::fork();
    // A program that can't be executed still counts as started; Finish then reports "exit status
    // 127".
    if (pid == 0)
    {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    // The child's ends are closed in the parent by now; an open out[1] or err[1] here would keep
    // Read from ever seeing the end of output.
    game->m_In = in[1];
    game->m_Out = out[0];
    game->m_Err = err[0];
    if (pid < 0)
    {
        game->m_StartFailure = "couldn't start the game";
        return game;
    }
    game->m_Pid = pid;
    // Small inputs fit in the pipe; the game reads them at its own pace.
    std::signal(SIGPIPE, SIG_IGN);
    return game;
}

RunningGame::~RunningGame()
{
    // Finish sets m_Pid to -1 once the child is reaped, so a finished game isn't signalled again.
    if (m_Pid > 0)
    {
        ::kill(m_Pid, SIGKILL);
        ::waitpid(m_Pid, nullptr, 0);
    }
    CloseFd(m_In);
    CloseFd(m_Out);
    CloseFd(m_Err);
}

void RunningGame::Write(const std::string& text)
{
    if (m_In < 0 || text.empty())
        return;
    const ssize_t written = ::write(m_In, text.data(), text.size());
    (void)written;
}

bool RunningGame::Read(int milliseconds)
{
    pollfd fds[2] = {{m_Out, POLLIN, 0}, {m_Err, POLLIN, 0}};
    if (m_Out < 0 && m_Err < 0)
        return false;
    const int ready = ::poll(fds, 2, milliseconds);
    // A timeout or an interrupted poll isn't the end: the caller checks its deadline and calls
    // again.
    if (ready <= 0)
        return true;
    char buffer[8192];
    for (int i = 0; i < 2; ++i)
    {
        // Any event leads to a read, a hang-up too, so what is left in the pipe is taken before
        // read returns 0 and the end is closed.
        if (fds[i].fd < 0 || fds[i].revents == 0)
            continue;
        const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0)
            (i == 0 ? m_Result.output : m_Result.errors).append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            CloseFd(i == 0 ? m_Out : m_Err);
    }
    return m_Out >= 0 || m_Err >= 0;
}

bool RunningGame::WaitForOutput(const std::string& text, int timeoutSeconds)
{
    const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
    // The search covers all output so far, so text that came before this call counts too.
    while (m_Result.output.find(text) == std::string::npos)
    {
        const auto left = MillisecondsUntil(deadline);
        if (left <= 0 || !Read(static_cast<int>(left)))
            return false;
    }
    return true;
}

GameProcess RunningGame::Finish(int timeoutSeconds)
{
    // Without a child m_Pid is -1, and waitpid would wait for any child of this process.
    if (!m_StartFailure.empty())
    {
        m_Result.failure = m_StartFailure;
        return m_Result;
    }
    CloseFd(m_In);
    const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
    bool timedOut = false;
    for (;;)
    {
        const auto left = MillisecondsUntil(deadline);
        if (left <= 0)
        {
            timedOut = true;
            ::kill(m_Pid, SIGKILL);
            break;
        }
        if (!Read(static_cast<int>(left)))
            break;
    }
    int status = 0;
    ::waitpid(m_Pid, &status, 0);
    m_Pid = -1;
    // Checked first, because the kill above would otherwise show as "killed by signal 9".
    if (timedOut)
        m_Result.failure = "timed out after " + Decimal(timeoutSeconds) + " s";
    else if (WIFSIGNALED(status))
        m_Result.failure = "killed by signal " + Decimal(WTERMSIG(status));
    else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        m_Result.failure = "exit status " + Decimal(WEXITSTATUS(status));
    return m_Result;
}

GameProcess GameProcess::Run(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                             int timeoutSeconds, const GameEnvironment& environment)
{
    const std::unique_ptr<RunningGame> game = RunningGame::Start(program, args, environment);
    game->Write(input);
    return game->Finish(timeoutSeconds);
}

} // namespace vh::test
