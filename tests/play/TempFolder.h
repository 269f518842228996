#pragma once

#include <filesystem>
#include <stdlib.h>

namespace vh::test
{

// A fresh folder for one test, removed afterwards with everything in it.
class TempFolder
{
public:
    TempFolder()
    {
        char pattern[] = "/tmp/vh-play-XXXXXX";
        if (::mkdtemp(pattern))
            m_Path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ec;
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

} // namespace vh::test
