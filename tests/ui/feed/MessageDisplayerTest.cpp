/*
 * Pushes messages into a feed and moves the world's clock to check when lines are accepted, how
 * they look and when they vanish. Timing rests on three numbers: pushes are dropped in the first
 * two seconds, a line stays at full strength for 3 s, and it then loses 0.3 alpha per second. Most
 * tests therefore advance 2.5 s before their first push. The fixture shares one world and one feed
 * within a test.
 */
#include "FeedScene.h"
#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

class MessageFeed : public testing::Test
{
protected:
    MessageFeed() : feed(BuildFeed(world)) {}

    static float Alpha(engine::GameObject* line) { return line->GetComponent<engine::CanvasGroup>()->m_Alpha; }
    engine::GameObject& List() { return feed->GetGameObject(); }

    // Declared before feed because members are initialized in this order and BuildFeed already
    // uses the world.
    TestWorld world;
    MessageDisplayer* feed;
};

TEST_F(MessageFeed, IsTheScenesOneFeedAndHidesItsTemplate)
{
    world.Step();
    EXPECT_EQ(MessageDisplayer::Instance(), feed);
    EXPECT_FALSE(feed->m_MessageTemplate->ActiveSelf());
}

TEST_F(MessageFeed, DropsMessagesInTheFirstTwoSeconds)
{
    world.Advance(1.f);
    EXPECT_FALSE(feed->PushMessage("too early", engine::Color::Red(), 16.f));
    EXPECT_TRUE(feed->Lines().empty());
    // The clock now stands at 3 s, past the two-second limit that the push at 1 s fell under.
    world.Advance(2.f);
    EXPECT_TRUE(feed->Started);
    EXPECT_TRUE(feed->PushMessage("in time", engine::Color::Red(), 16.f));
    EXPECT_EQ(feed->Lines(), std::vector<std::string>{"in time"});
}

TEST_F(MessageFeed, ShowsALineInItsColourAtItsAlphaAndHeight)
{
    world.Advance(2.5f);
    struct Case
    {
        engine::Color pushed;
        engine::Color text;
        float alpha;
    };
    const engine::Color yellow(1.f, 0.92f, 0.016f, 1.f);
    // The alpha of the pushed colour moves to the CanvasGroup and the text keeps an opaque colour:
    // green at 0.5 gives opaque green text in a group of alpha 0.5. Clear stands for the default
    // yellow at full alpha, while opaque black stays black.
    for (const Case& c :
         {Case{engine::Color::Clear(), yellow, 1.f}, Case{engine::Color::Red(), engine::Color::Red(), 1.f},
          Case{engine::Color(0.f, 1.f, 0.f, 0.5f), engine::Color::Green(), 0.5f},
          Case{engine::Color(0.f, 0.f, 0.f, 1.f), engine::Color::Black(), 1.f}})
    {
        ASSERT_TRUE(feed->PushMessage("<color=red>Bottle</color> is empty", c.pushed, 16.f));
        engine::GameObject* line = feed->LineObjects().back();
        EXPECT_EQ(line->GetComponent<engine::Text>()->GetColor(), c.text);
        EXPECT_FLOAT_EQ(Alpha(line), c.alpha);
        EXPECT_FLOAT_EQ(line->GetComponent<engine::RectTransform>()->m_SizeDelta.y, 16.f);
        EXPECT_EQ(line->Tag(), "MESSAGE");
        EXPECT_TRUE(line->ActiveInHierarchy());
        EXPECT_EQ(&line->GetTransform().Parent()->GetGameObject(), &List());
        // Each new line has to be the last child, so the layout places it after the older ones.
        EXPECT_EQ(line->GetTransform().SiblingIndex(), List().GetTransform().ChildCount() - 1);
    }
    EXPECT_EQ(feed->Lines().back(), "<color=red>Bottle</color> is empty");
}

TEST_F(MessageFeed, TenLinesInOneFrameShowInPushOrderAndFadeOutTogether)
{
    world.Advance(2.5f);
    std::vector<std::string> pushed;
    for (int i = 0; i < 10; ++i)
    {
        pushed.push_back("message " + std::to_string(i));
        feed->PushMessage(pushed.back(), engine::Color::Clear(), 16.f);
    }
    EXPECT_EQ(feed->Lines(), pushed);
    // Just under the 3 s a line stays visible, so no fade may have begun.
    world.Advance(2.9f);
    for (engine::GameObject* line : feed->LineObjects())
        EXPECT_FLOAT_EQ(Alpha(line), 1.f);
    // At 3.9 s the fade has run for 0.9 s, which leaves an alpha of about 1 - 0.9 * 0.3 = 0.73.
    world.Advance(1.f);
    ASSERT_EQ(feed->LineObjects().size(), 10u);
    const float alpha = Alpha(feed->LineObjects().front());
    EXPECT_LT(alpha, 1.f);
    for (engine::GameObject* line : feed->LineObjects())
        EXPECT_FLOAT_EQ(Alpha(line), alpha);
    // 3 s visible, then 1 / 0.3 s of fading.
    world.Advance(3.f);
    EXPECT_TRUE(feed->Lines().empty());
    // The one child left is the hidden template, which is not counted as a line.
    EXPECT_EQ(List().GetTransform().ChildCount(), 1u);
}

TEST_F(MessageFeed, AHalfTransparentLineFadesOutInAboutOnePointSevenSeconds)
{
    world.Advance(2.5f);
    feed->PushMessage("half", engine::Color(1.f, 1.f, 1.f, 0.5f), 16.f);
    // The fade starts from 0.5 and not from 1, so it lasts 0.5 / 0.3 = 1.67 s. After 1.6 s of it
    // about 0.02 is left, and the 0.15 s below takes it past zero.
    world.Advance(3.f + 1.6f);
    ASSERT_EQ(feed->Lines().size(), 1u);
    EXPECT_GT(Alpha(feed->LineObjects().front()), 0.f);
    EXPECT_LT(Alpha(feed->LineObjects().front()), 0.05f);
    world.Advance(0.15f);
    EXPECT_TRUE(feed->Lines().empty());
}

TEST_F(MessageFeed, ANewLineNeverShortensAnOlderOne)
{
    world.Advance(2.5f);
    feed->PushMessage("first", engine::Color::Clear(), 16.f);
    world.Advance(2.f);
    feed->PushMessage("second", engine::Color::Clear(), 16.f);
    // The first line is now 3.5 s old and already fading, the second 1.5 s old.
    world.Advance(1.5f);
    EXPECT_EQ(feed->Lines(), (std::vector<std::string>{"first", "second"}));
    // The first line is 7 s old, beyond its 6.33 s of life. The second is 5 s old, with about 0.4
    // alpha left, so it has to be there still.
    world.Advance(3.5f);
    EXPECT_EQ(feed->Lines(), std::vector<std::string>{"second"});
}

TEST_F(MessageFeed, LinesDestroyedByTheMenusTakeTheirFadesWithThem)
{
    world.Advance(2.5f);
    feed->PushMessage("one", engine::Color::Clear(), 16.f);
    feed->PushMessage("two", engine::Color::Clear(), 16.f);
    // The hidden template carries this tag too, yet the push of "three" at the end must still
    // produce a line after this loop.
    for (engine::GameObject* line : world.GetScene().FindGameObjectsWithTag("MESSAGE"))
        world.GetEngine().Destroy(line);
    world.Step();
    EXPECT_TRUE(feed->Lines().empty());
    // Longer than the whole life of a line, so a fade left behind by a destroyed line would have
    // run in this time.
    world.Advance(8.f);
    feed->PushMessage("three", engine::Color::Clear(), 16.f);
    EXPECT_EQ(feed->Lines(), std::vector<std::string>{"three"});
}

TEST(MessageFeedTemplate, AFeedWithoutATemplateSaysSoAndShowsNothing)
{
    TestWorld world;
    RegisterUiFeedComponents();
    engine::GameObject* object = world.Build(R"({"name": "Feed", "components": [{"type": "MessageDisplayer"}]})");
    ASSERT_TRUE(object);
    auto* feed = object->GetComponent<MessageDisplayer>();
    // Past the two-second start, so the refusal below comes from the missing template and not from
    // an early push.
    world.Advance(2.5f);
    EXPECT_FALSE(feed->PushMessage("lost", engine::Color::Clear(), 16.f));
    EXPECT_TRUE(world.ExpectLogged("MessageDisplayer: no message template is set; messages will not be shown"));
}

} // namespace
} // namespace vh::test
