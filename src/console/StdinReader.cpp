/*
 * Turns bytes from a file descriptor into lines, buffering partial input between calls. Next
 * serves buffered lines first and polls and reads only when no complete line is left.
 */
#include "console/StdinReader.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace vh
{

StdinReader::StdinReader(bool block, int fd) : m_Fd(fd), m_Block(block) {}

bool StdinReader::TakeLine(std::string& line)
{
    // Without a line break the text stays buffered until more arrives.
    const std::size_t end = m_Buffer.find('\n');
    if (end == std::string::npos)
        return false;
    line.assign(m_Buffer, 0, end);
    m_Buffer.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

LineSource::Status StdinReader::Next(std::string& line)
{
    for (;;)
    {
        if (TakeLine(line))
            return Status::Line;
        // For input "a\nb" that then ends, the calls return "a", "b" and End.
        if (m_Ended)
        {
            if (m_Buffer.empty())
                return Status::End;
            // The last line may come without a line break.
            line.swap(m_Buffer);
            m_Buffer.clear();
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return Status::Line;
        }
        pollfd p{m_Fd, POLLIN, 0};
        // A timeout of -1 waits until something happens; 0 returns at once.
        const int ready = ::poll(&p, 1, m_Block ? -1 : 0);
        if (ready < 0)
        {
            // A signal (Ctrl-C) wakes a blocked reader so that the frame loop can see it.
            if (errno == EINTR)
                return Status::NotYet;
            line = std::string("couldn't read standard input: ") + std::strerror(errno);
            // Marks the end and drops partial text, so the calls after a failure return End.
            m_Ended = true;
            m_Buffer.clear();
            return Status::Failed;
        }
        if (ready == 0)
            return Status::NotYet;
        char chunk[4096];
        const ssize_t n = ::read(m_Fd, chunk, sizeof chunk);
        if (n < 0)
        {
            if (errno == EINTR || errno == EAGAIN)
                return Status::NotYet;
            line = std::string("couldn't read standard input: ") + std::strerror(errno);
            m_Ended = true;
            m_Buffer.clear();
            return Status::Failed;
        }
        // Zero bytes means end of input; the loop goes round once more to hand out what is still
        // buffered.
        if (n == 0)
            m_Ended = true;
        else
            m_Buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

} // namespace vh
