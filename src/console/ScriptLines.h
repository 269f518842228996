#pragma once

#include "console/LineSource.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vh
{

// The lines of a script held in memory. Line breaks may be "\n" or "\r\n"; a leading UTF-8 byte-order
// mark is dropped.
class ScriptLines : public LineSource
{
public:
    explicit ScriptLines(std::string_view text);
    // A source that fails with a message naming the file when it cannot be read.
    static std::unique_ptr<LineSource> FromFile(const std::string& path);

    Status Next(std::string& line) override;

private:
    ScriptLines() = default;

    std::vector<std::string> m_Lines;
    std::size_t m_Next = 0;
    std::string m_Failure;
};

} // namespace vh
