#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace vh::test
{

// A fresh directory under the test temp directory, removed with everything in it at the end of the test.
class TempDirectory
{
public:
    TempDirectory()
    {
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "vh-store-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()))
            m_Path = buffer.data();
        EXPECT_FALSE(m_Path.empty()) << "cannot make a temp directory from " << pattern;
    }
    ~TempDirectory()
    {
        std::error_code ec;
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path, ec);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    std::string File(const std::string& name) const { return m_Path + "/" + name; }
    const std::string& Path() const { return m_Path; }

    // The names of the files in the directory, sorted.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_Path))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string m_Path;
};

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// Runs SQL on a file with a plain connection, for making files the store has to cope with.
inline void RunSql(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// How many kills a crash test makes: `usual`, or the number in VH_KILLS for a longer run by hand.
inline int KillCount(int usual)
{
    const char* asked = std::getenv("VH_KILLS");
    const int kills = asked ? std::atoi(asked) : 0;
    return kills > 0 ? kills : usual;
}

// The generations a killed child wrote to its report pipe: the last one, or -1 when it wrote none.
inline int LastReport(int fd)
{
    int last = -1;
    int g = 0;
    while (read(fd, &g, sizeof g) == static_cast<ssize_t>(sizeof g))
        last = g;
    return last;
}

// A copy of a store's files as a kill left them, write-ahead log included and unfolded, so that opening the
// copy recovers exactly what the next run of the game would.
inline void CopyStoreAsLeft(const std::string& from, const std::string& to)
{
    std::filesystem::remove(to + "-wal");
    std::filesystem::remove(to + "-shm");
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    if (std::filesystem::exists(from + "-wal"))
        std::filesystem::copy_file(from + "-wal", to + "-wal");
}

} // namespace vh::test
