#pragma once

#include "engine/core/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace vh::test
{

// Records every log line written while it lives.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<engine::LogLine> Lines() const;
    bool Contains(const std::string& exactText) const;
    bool Contains(engine::LogLevel level, const std::string& exactText) const;
    int Count(const std::string& exactText) const;
    void Clear();

private:
    engine::Log::SinkId m_Sink;
    mutable std::mutex m_Mutex;
    std::vector<engine::LogLine> m_Lines;
};

} // namespace vh::test

// Fails the test unless a line with exactly this text was logged.
#define EXPECT_LOGGED(capture, text) EXPECT_TRUE((capture).Contains(text)) << "not logged: " << (text)
