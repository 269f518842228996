#include "platform/store/MoveStoreFileAside.h"

#include "engine/core/NumberText.h"

#include <ctime>
#include <filesystem>
#include <system_error>

namespace vh::platform
{
namespace
{

namespace fs = std::filesystem;

void AppendPadded(std::string& out, int value, std::size_t width)
{
    const std::string digits = engine::NumberText::Whole(value);
    if (digits.size() < width)
        out.append(width - digits.size(), '0');
    out += digits;
}

std::string LocalTimestamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::string text;
    AppendPadded(text, local.tm_year + 1900, 4);
    AppendPadded(text, local.tm_mon + 1, 2);
    AppendPadded(text, local.tm_mday, 2);
    text += '-';
    AppendPadded(text, local.tm_hour, 2);
    AppendPadded(text, local.tm_min, 2);
    AppendPadded(text, local.tm_sec, 2);
    return text;
}

bool PathExists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

} // namespace

bool MoveStoreFileAside(const std::string& path, std::string& movedTo, std::string& reason)
{
    const std::string base = path + ".corrupt-" + LocalTimestamp();
    std::string target = base;
    for (int n = 2; PathExists(target) || PathExists(target + "-wal") || PathExists(target + "-shm"); ++n)
        target = base + "-" + engine::NumberText::Whole(n);

    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec)
    {
        reason = ec.message();
        return false;
    }
    movedTo = target;
    // The log and index files belong to the damaged file. Left behind, an old log would be replayed into the
    // new store, so a log that cannot follow keeps the new store from being made.
    for (const char* suffix : {"-wal", "-shm"})
    {
        if (!PathExists(path + suffix))
            continue;
        fs::rename(path + suffix, target + suffix, ec);
        if (ec)
        {
            reason = "moved the file to \"" + target + "\" but not its " + suffix + " file: " + ec.message();
            return false;
        }
    }
    return true;
}

} // namespace vh::platform
