/*
 * Checks how SoundSet picks clips: random draws avoid an immediate repeat when there are several
 * clips, a single clip repeats, and an empty set yields an empty name and plays nothing.
 */
#include "core/SoundSet.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>
#include <set>

namespace
{

using vh::SoundSet;

TEST(SoundSet, NeverPlaysTheSameClipTwiceInARowYetPlaysThemAll)
{
    // A fixed seed keeps the 200 draws repeatable from run to run.
    vh::engine::Random::Seed(11);
    SoundSet set({"a", "b", "c"});
    std::set<std::string> heard;
    std::string last;
    for (int i = 0; i < 200; ++i)
    {
        const std::string clip = set.Next();
        EXPECT_NE(clip, last) << "draw " << i;
        heard.insert(clip);
        last = clip;
    }
    EXPECT_EQ(heard, (std::set<std::string>{"a", "b", "c"}));
}

TEST(SoundSet, OneClipAlwaysPlaysAndAnEmptyListIsSilent)
{
    SoundSet one({"reload"});
    EXPECT_EQ(one.Next(), "reload");
    EXPECT_EQ(one.Next(), "reload");
    SoundSet none;
    EXPECT_EQ(none.Next(), "");
    EXPECT_FALSE(none.Play2D());
}

} // namespace
