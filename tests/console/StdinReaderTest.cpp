/*
 * Drives a StdinReader through a real pipe in place of standard input and checks the status and
 * text of successive Next calls. The fixture owns both pipe ends: tests write raw bytes, read them
 * back as lines, and close the write end to bring about the end of input. The first constructor
 * argument selects blocking or non-blocking reading.
 */
#include "console/StdinReader.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace vh
{
namespace
{

using Status = LineSource::Status;

class StdinReaderTest : public ::testing::Test
{
protected:
    StdinReaderTest() { EXPECT_EQ(::pipe(fds), 0); }
    ~StdinReaderTest() override
    {
        ::close(fds[0]);
        // CloseWriter leaves -1 here, so the write end is not closed a second time.
        if (fds[1] >= 0)
            ::close(fds[1]);
    }

    void Write(const std::string& text) { ASSERT_EQ(::write(fds[1], text.data(), text.size()), ssize_t(text.size())); }
    void CloseWriter()
    {
        ::close(fds[1]);
        fds[1] = -1;
    }

    int fds[2] = {-1, -1};
};

TEST_F(StdinReaderTest, HandsOverWholeLinesAsTheyArrive)
{
    StdinReader reader(false, fds[0]);
    std::string line;
    EXPECT_EQ(reader.Next(line), Status::NotYet) << "nothing typed yet: the game goes on";

    Write("wait 1\r\nprint");
    EXPECT_EQ(reader.Next(line), Status::Line);
    EXPECT_EQ(line, "wait 1");
    EXPECT_EQ(reader.Next(line), Status::NotYet) << "half a line waits for the rest";

    // This completes the held "print", adds an empty line and leaves "last" without a line break.
    Write(" time\n\nlast");
    EXPECT_EQ(reader.Next(line), Status::Line);
    EXPECT_EQ(line, "print time");
    EXPECT_EQ(reader.Next(line), Status::Line);
    EXPECT_EQ(line, "");

    CloseWriter();
    EXPECT_EQ(reader.Next(line), Status::Line);
    EXPECT_EQ(line, "last") << "the last line may lack its line break";
    EXPECT_EQ(reader.Next(line), Status::End);
    EXPECT_EQ(reader.Next(line), Status::End);
}

TEST_F(StdinReaderTest, ABlockingReaderWaitsForALineOrTheEnd)
{
    StdinReader reader(true, fds[0]);
    std::string line;
    Write("quit\n");
    EXPECT_EQ(reader.Next(line), Status::Line);
    EXPECT_EQ(line, "quit");
    // While the write end stays open, a blocking read of the empty pipe would wait forever, so it
    // must be closed before the next call.
    CloseWriter();
    EXPECT_EQ(reader.Next(line), Status::End);
}

TEST(StdinReader, AnUnreadableDescriptorFailsOnce)
{
    StdinReader reader(false, 1000);
    std::string line;
    EXPECT_EQ(reader.Next(line), Status::Failed);
    EXPECT_EQ(line.rfind("couldn't read standard input: ", 0), 0u) << line;
    EXPECT_EQ(reader.Next(line), Status::End);
}

} // namespace
} // namespace vh
