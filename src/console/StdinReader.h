#pragma once

#include "console/LineSource.h"

#include <string>

namespace vh
{

// Console lines typed or piped into a file descriptor (standard input for --console), read without a thread.
// A waiting reader lets the game go on; a blocking one holds the frame loop until a line or the end arrives,
// which makes a headless run depend only on what is typed, not on when.
class StdinReader : public LineSource
{
public:
    explicit StdinReader(bool block, int fd = 0);

    Status Next(std::string& line) override;

private:
    bool TakeLine(std::string& line);

    int m_Fd;
    bool m_Block;
    bool m_Ended = false;
    std::string m_Buffer;
};

} // namespace vh
