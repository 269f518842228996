/*
 * Checks how script lines are read and paced: a command starts only when the one before it has
 * finished, errors are printed and the script goes on, and quitting ends it. Timing is tested by
 * printing the frame number between waits, with frames of 1/60 s. Play steps the world until the
 * script has finished, while typed lines go through Submit and need explicit steps.
 */
#include "ConsoleWorld.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace vh
{
namespace
{

using Lines = std::vector<std::string>;

// The "frame N" lines of `print time`, in order.
Lines Frames(const Lines& lines)
{
    // Echoed commands start with "> ", so an echo such as "> frames 3" is not mistaken for a frame
    // number.
    Lines frames;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(frames),
                 [](const std::string& l) { return l.rfind("frame ", 0) == 0; });
    return frames;
}

TEST(ScriptRunner, EchoesCommandsSkipsCommentsAndGoesOnAfterErrors)
{
    test::ConsoleWorld world;
    // Blank lines and comments, indented ones included, are not echoed, and spaces around a
    // command are trimmed. The time of 0.017 is one frame of 1/60 s, rounded.
    const Lines out = world.Play("# heading\n\n  print time  \nbogus 1\n\twait 0\n   # indented comment\nwait x\n");
    EXPECT_EQ(out, (Lines{"> print time", "time 0.017", "frame 1", "timescale 1.000", "ok", "> bogus 1",
                          "error: unknown command 'bogus' (see help)", "> wait 0", "ok", "> wait x",
                          "error: SECONDS must be a number, not 'x'"}));
    EXPECT_TRUE(world.System().Finished());
}

TEST(ScriptRunner, ALineRunsOnlyOnceTheCommandBeforeItHasFinished)
{
    test::ConsoleWorld world;
    const Lines out = world.Play("wait 1\nprint time\nframes 3\nprint time\nframes 0\nprint time\n"
                                 "timescale 0.5\nwait 0.5\nprint time\n");
    // 1 s of 1/60 s frames is 60 of them, counted from the frame the script started in.
    EXPECT_EQ(Frames(out), (Lines{"frame 61", "frame 64", "frame 64", "frame 124"}));
}

TEST(ScriptRunner, AStoppedClockRefusesWaitsInsteadOfHanging)
{
    test::ConsoleWorld world;
    // The limit of 100 frames turns a hang into a failed check. The three timed commands are
    // refused without using a frame, so only frames 2 moves the count, from 1 to 3.
    const Lines out = world.Play("timescale 0\nwait 1\naxis Vertical 1 1\nhold Jump 1\nframes 2\nprint time\n", 100);
    EXPECT_TRUE(world.System().Finished());
    EXPECT_EQ(std::count(out.begin(), out.end(), "error: the game clock is stopped (timescale 0); use frames N"), 3);
    EXPECT_EQ(Frames(out), (Lines{"frame 3"}));
    EXPECT_EQ(world.Input().GetAxisRaw("Vertical"), 0.f) << "a refused axis is not left pushed";
    EXPECT_FALSE(world.Input().GetButton("Jump"));
}

TEST(ScriptRunner, NothingRunsAfterQuit)
{
    test::ConsoleWorld world;
    const Lines out = world.Play("quit\nprint time\n");
    EXPECT_EQ(out, (Lines{"> quit", "ok"}));
    EXPECT_TRUE(world.GetEngine().QuitRequested());
    EXPECT_EQ(world.GetEngine().QuitStatus(), 0);
}

TEST(ScriptRunner, AScriptThatCannotBeReadFailsTheRun)
{
    test::ConsoleWorld world;
    // Opening the file does not report the failure itself; the error is printed once the script is
    // played, and it ends the run with status 1.
    world.System().Play(ScriptLines::FromFile("/nonexistent/vornhal-script.txt"));
    world.Step();
    EXPECT_EQ(world.Lines(),
              (Lines{"error: couldn't read the script '/nonexistent/vornhal-script.txt': No such file or directory"}));
    EXPECT_TRUE(world.System().Finished());
    EXPECT_TRUE(world.GetEngine().QuitRequested());
    EXPECT_EQ(world.GetEngine().QuitStatus(), 1);
}

TEST(ScriptRunner, ReadsWindowsLineBreaksAndAByteOrderMark)
{
    test::ConsoleWorld world;
    // The last line has no line break and must still run.
    EXPECT_EQ(world.Play("\xEF\xBB\xBFwait 0\r\nwait 0"), (Lines{"> wait 0", "ok", "> wait 0", "ok"}));
}

TEST(ScriptRunner, TypedLinesRunInOrderBesideAScript)
{
    test::ConsoleWorld world;
    world.System().Submit("wait 0.5");
    world.System().Submit("print time");
    // The wait takes 30 frames from frame 1, so the time is printed in frame 31; 40 steps leave
    // some room.
    world.Step(40);
    EXPECT_EQ(Frames(world.Lines()), (Lines{"frame 31"}));
    EXPECT_TRUE(world.System().Finished()) << "typed lines are not a script that the run waits for";
}

} // namespace
} // namespace vh
