#include "DataFolderLock.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace vh::app
{

DataFolderLock::~DataFolderLock() { Release(); }

DataFolderLock::Result DataFolderLock::Take(const std::string& folder, std::string& holder, std::string& error)
{
    Release();
    const std::string path = folder + "/" + FileName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        error = "couldn't open '" + path + "': " + std::strerror(errno);
        return Result::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        if (errno != EWOULDBLOCK)
        {
            error = "couldn't lock '" + path + "': " + std::strerror(errno);
            ::close(fd);
            return Result::NotLockable;
        }
        // The holder writes its id just after it locks: a game started at the same moment waits for it a bit.
        holder.clear();
        for (int attempt = 0; attempt < 5 && holder.empty(); ++attempt)
        {
            if (attempt > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            char text[32] = {};
            const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
            std::string_view pid(text, n > 0 ? static_cast<std::size_t>(n) : 0);
            while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' '))
                pid.remove_suffix(1);
            if (pid.find_first_not_of("0123456789") == std::string_view::npos)
                holder = pid;
        }
        ::close(fd);
        return Result::InUse;
    }
    // Without the id the lock still holds; a second game then names no process.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0)
        (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    m_Fd = fd;
    return Result::Held;
}

void DataFolderLock::Release()
{
    if (m_Fd < 0)
        return;
    ::close(m_Fd);
    m_Fd = -1;
}

} // namespace vh::app
