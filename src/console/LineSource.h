#pragma once

#include <string>

namespace vh
{

// Where a script's lines come from: a file, standard input, the in-game console's input line.
class LineSource
{
public:
    enum class Status
    {
        Line,   // `line` holds the next line, without its line break
        NotYet, // nothing to run this frame; ask again after the next one
        End,    // no more lines will come
        Failed, // the source cannot be read; `line` says why, and no more lines will come
    };

    virtual ~LineSource() = default;
    virtual Status Next(std::string& line) = 0;
};

} // namespace vh
