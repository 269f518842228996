#include "FuzzSupport.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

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
std::size_t g_EntriesSeen = 0;
bool g_SinkInstalled = false;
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

namespace
{
const std::string& PrintedLogPath()
{
    static const std::string path = ScratchDirectory() + "/printed.log";
    return path;
}
} // namespace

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
    // does not look like a leak to the fuzzer (which would then run a slow leak check after every such
    // input).
    for (int i = 0; i < 2100; ++i)
        engine::Log::Write(engine::LogLevel::Info, "fuzz: the log's recent lines are full from here on");
    engine::Log::SetFile(PrintedLogPath());
    g_EntriesSeen = 0;
    g_SinkInstalled = true;
    engine::Log::AddSink([](const engine::LogLine&) { ++g_EntriesSeen; });
}

void ExpectOneLinePerEntry(std::string_view harness)
{
    // Every entry passes the sink, so none counted means nothing was printed either.
    if (!g_SinkInstalled || g_EntriesSeen == 0)
        return;
    const std::string printed = ReadFile(PrintedLogPath());
    std::size_t lines = 0;
    for (std::size_t start = 0; start < printed.size();)
    {
        std::size_t end = printed.find('\n', start);
        if (end == std::string::npos)
            Fail(harness, "the printed log does not end with a line break");
        const std::string_view line(printed.data() + start, end - start);
        if (!line.starts_with("[info] ") && !line.starts_with("[warning] ") && !line.starts_with("[error] "))
            Fail(harness, "a printed log line is not an entry: " + std::string(line.substr(0, 200)));
        ++lines;
        start = end + 1;
    }
    if (lines != g_EntriesSeen)
        Fail(harness, std::to_string(g_EntriesSeen) + " log entries printed as " + std::to_string(lines) + " lines");
    // Cut back to nothing: the log appends, so the next entries start the file again.
    std::FILE* file = std::fopen(PrintedLogPath().c_str(), "w");
    if (file)
        std::fclose(file);
    g_EntriesSeen = 0;
}

} // namespace vh::fuzz
