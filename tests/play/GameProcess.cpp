#include "GameProcess.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vh::test
{
namespace
{
std::string Decimal(int value)
{
    char buffer[16];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    return std::string(buffer, end);
}
} // namespace

GameProcess GameProcess::Run(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                             int timeoutSeconds)
{
    GameProcess result;
    int out[2];
    int in[2];
    if (::pipe(out) != 0 || ::pipe(in) != 0)
    {
        result.failure = "couldn't make pipes";
        return result;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::close(in[0]);
        ::close(in[1]);
        ::close(out[0]);
        ::close(out[1]);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    if (pid < 0)
    {
        ::close(in[1]);
        ::close(out[0]);
        result.failure = "couldn't start the game";
        return result;
    }
    // Small inputs fit in the pipe; the game reads them at its own pace.
    std::signal(SIGPIPE, SIG_IGN);
    if (!input.empty())
    {
        const ssize_t written = ::write(in[1], input.data(), input.size());
        (void)written;
    }
    ::close(in[1]);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    bool timedOut = false;
    char buffer[8192];
    for (;;)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
        {
            timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (timedOut)
        result.failure = "timed out after " + Decimal(timeoutSeconds) + " s";
    else if (WIFSIGNALED(status))
        result.failure = "killed by signal " + Decimal(WTERMSIG(status));
    else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        result.failure = "exit status " + Decimal(WEXITSTATUS(status));
    return result;
}

} // namespace vh::test
