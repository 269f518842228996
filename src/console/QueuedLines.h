#pragma once

#include "console/LineSource.h"

#include <deque>
#include <string>

namespace vh
{

// Lines handed over one at a time (the in-game console's input line); it never ends.
class QueuedLines : public LineSource
{
public:
    void Push(std::string line) { m_Lines.push_back(std::move(line)); }
    bool Empty() const { return m_Lines.empty(); }

    Status Next(std::string& line) override
    {
        if (m_Lines.empty())
            return Status::NotYet;
        line = std::move(m_Lines.front());
        m_Lines.pop_front();
        return Status::Line;
    }

private:
    std::deque<std::string> m_Lines;
};

} // namespace vh
