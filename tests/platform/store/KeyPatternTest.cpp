/*
 * Tries MatchesKeyPattern on a table of patterns and store keys: a pattern has to cover the whole
 * key, case counts, a star takes any run including none, and a question mark takes one UTF-8
 * character.
 */
#include "platform/store/KeyPattern.h"

#include <gtest/gtest.h>

namespace vh::platform
{
namespace
{

TEST(KeyPattern, MatchesWholeKeysWithStarAndQuestionMark)
{
    struct Case
    {
        const char* pattern;
        const char* key;
        bool matches;
    };
    // The two bytes of ı are one character for a question mark. A byte that starts no valid
    // sequence counts as one by itself, so after a lone 0xC4 the x is still left for the pattern's
    // x.
    const Case cases[] = {
        {"Coins", "Coins", true},
        {"Coins", "coins", false},
        {"Coin", "Coins", false},
        {"", "", true},
        {"", "a", false},
        {"*", "", true},
        {"*", "Storage - 17Storage_2", true},
        {"EnvanterEsyalar_*", "EnvanterEsyalar_12", true},
        {"EnvanterEsyalar_*", "EnvanterEsyalarAmount_12", false},
        {"*Amount_?", "HotbarEsyalarAmount_3", true},
        {"*Amount_?", "HotbarEsyalarAmount_13", false},
        {"*Amount_??", "HotbarEsyalarAmount_13", true},
        {"Storage - *Storage_*", "Storage - 17Storage_2", true},
        {"*Storage_*Storage_*", "Storage - 17Storage_2", false},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"**x", "x", true},
        {"?", "ı", true},
        {"??", "ı", false},
        {"I?ık", "Işık", true},
        {"*ğ*", "Dağ Evi", true},
        {"?", "\xff", true},
        {"?x", "\xc4x", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesKeyPattern(c.pattern, c.key), c.matches) << c.pattern << " on " << c.key;
}

} // namespace
} // namespace vh::platform
