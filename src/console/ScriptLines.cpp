/*
 * Splits a script into lines up front and hands them out one by one; a file that cannot be read
 * becomes a source that reports its failure through Next.
 */
#include "console/ScriptLines.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vh
{

ScriptLines::ScriptLines(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    // "a\n\nb" gives "a", an empty line and "b", while a final line break adds no extra empty
    // line.
    while (!text.empty())
    {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        m_Lines.emplace_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
}

std::unique_ptr<LineSource> ScriptLines::FromFile(const std::string& path)
{
    auto failed = [&](const std::string& why) {
        auto source = std::unique_ptr<ScriptLines>(new ScriptLines());
        source->m_Failure = "couldn't read the script '" + path + "': " + why;
        return source;
    };
    std::error_code ec;
    // Tested first because opening a folder as a stream can succeed on some platforms.
    if (std::filesystem::is_directory(path, ec))
        return failed("it is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return failed(std::strerror(errno));
    std::stringstream buffer;
    buffer << in.rdbuf();
    return std::make_unique<ScriptLines>(buffer.str());
}

LineSource::Status ScriptLines::Next(std::string& line)
{
    if (!m_Failure.empty())
    {
        // The failure is reported once: clearing the message and moving to the end makes later
        // calls return End.
        line = m_Failure;
        m_Failure.clear();
        m_Next = m_Lines.size();
        return Status::Failed;
    }
    if (m_Next >= m_Lines.size())
        return Status::End;
    line = m_Lines[m_Next++];
    return Status::Line;
}

} // namespace vh
