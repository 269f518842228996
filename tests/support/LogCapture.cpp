/*
 * Keeps a copy of each log line from construction to destruction; one mutex guards the list, so
 * lines may arrive from other threads while a test reads.
 */
#include "support/LogCapture.h"

#include <algorithm>

namespace vh::test
{

LogCapture::LogCapture()
{
    m_Sink = engine::Log::AddSink([this](const engine::LogLine& line) {
        std::lock_guard lock(m_Mutex);
        m_Lines.push_back(line);
    });
}

// The sink captures this, so it must be removed before the members it uses are destroyed.
LogCapture::~LogCapture() { engine::Log::RemoveSink(m_Sink); }

std::vector<engine::LogLine> LogCapture::Lines() const
{
    std::lock_guard lock(m_Mutex);
    return m_Lines;
}

// Takes no lock itself: Count does, and std::mutex must not be locked twice by one thread.
bool LogCapture::Contains(const std::string& text) const { return Count(text) > 0; }

bool LogCapture::Contains(engine::LogLevel level, const std::string& text) const
{
    std::lock_guard lock(m_Mutex);
    return std::any_of(m_Lines.begin(), m_Lines.end(),
                       [&](const engine::LogLine& l) { return l.level == level && l.text == text; });
}

int LogCapture::Count(const std::string& text) const
{
    std::lock_guard lock(m_Mutex);
    return static_cast<int>(
        std::count_if(m_Lines.begin(), m_Lines.end(), [&](const engine::LogLine& l) { return l.text == text; }));
}

void LogCapture::Clear()
{
    std::lock_guard lock(m_Mutex);
    m_Lines.clear();
}

} // namespace vh::test
