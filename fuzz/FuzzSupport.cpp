#include "FuzzSupport.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <unistd.h>

namespace vh::fuzz
{
namespace
{
namespace fs = std::filesystem;

struct Scratch
{
    std::string path;
    Scratch()
    {
        std::error_code ec;
        const char* tmp = std::getenv("TMPDIR");
        std::string base = fs::is_directory("/dev/shm", ec) ? "/dev/shm" : tmp && *tmp ? tmp : "/tmp";
        std::string pattern = base + "/vh-fuzz-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data()))
        {
            std::fprintf(stderr, "fuzz: cannot make a scratch directory under %s\n", base.c_str());
            std::abort();
        }
        path = buffer.data();
    }
    ~Scratch()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};
} // namespace

const std::string& ScratchDirectory()
{
    static Scratch scratch;
    return scratch.path;
}

void WriteFile(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        Fail("support", "cannot write " + path);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void EmptyDirectory(const std::string& path)
{
    std::error_code ec;
    fs::remove_all(path, ec);
    fs::create_directories(path, ec);
    if (ec)
        Fail("support", "cannot make " + path + ": " + ec.message());
}

void Fail(std::string_view harness, std::string_view what)
{
    std::fprintf(stderr, "fuzz %.*s: %.*s\n", static_cast<int>(harness.size()), harness.data(),
                 static_cast<int>(what.size()), what.data());
    std::fflush(stderr);
    std::abort();
}

void SilenceLog()
{
    // VH_FUZZ_LOG=1 shows it, to see why an input failed.
    const char* show = std::getenv("VH_FUZZ_LOG");
    engine::Log::SetPrintToStdout(show && *show == '1');
    // The log keeps its recent lines. Filled up front, a new line frees an old one, so an input that logs
    // does not look like a leak to the fuzzer (which would then run a slow leak check after every such input).
    for (int i = 0; i < 2100; ++i)
        engine::Log::Write(engine::LogLevel::Info, "fuzz: the log's recent lines are full from here on");
}

} // namespace vh::fuzz
