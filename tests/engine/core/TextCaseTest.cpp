/*
 * Checks two kinds of text folding: changing the case of UTF-8 text by the rules of a chosen
 * language, and reading a language out of a locale code. The case tests run tables through both
 * directions, so one row checks Upper and Lower on the same input. The locale test works on static
 * state in SystemInfo, which outlasts a single test, so its order of calls matters.
 */
#include "engine/core/TextCase.h"

#include "engine/core/SystemInfo.h"

#include <gtest/gtest.h>
#include <string>

namespace vh::test
{
namespace
{

using engine::CaseLanguage;
using engine::TextCase;

struct CaseExample
{
    const char* text;
    CaseLanguage language;
    const char* upper;
    const char* lower;
};

TEST(TextCase, FollowsTheLanguagesRulesForTheLettersI)
{
    const CaseExample examples[] = {
        {"geyik avcısı", CaseLanguage::Turkish, "GEYİK AVCISI", "geyik avcısı"},
        {"I", CaseLanguage::Turkish, "I", "ı"},
        {"İ", CaseLanguage::Turkish, "İ", "i"},
        {"i", CaseLanguage::Turkish, "İ", "i"},
        {"ı", CaseLanguage::Turkish, "I", "ı"},
        {"i", CaseLanguage::English, "I", "i"},
        {"I", CaseLanguage::English, "I", "i"},
        {"ı", CaseLanguage::English, "I", "ı"},
        {"Yüksek", CaseLanguage::Turkish, "YÜKSEK", "yüksek"},
        {"Düşük", CaseLanguage::Turkish, "DÜŞÜK", "düşük"},
        {"çığ öğün", CaseLanguage::Turkish, "ÇIĞ ÖĞÜN", "çığ öğün"},
        {"ŁÓDŹ żółć", CaseLanguage::English, "ŁÓDŹ ŻÓŁĆ", "łódź żółć"},
        {"ÿ × ß ÷", CaseLanguage::English, "Ÿ × ß ÷", "ÿ × ß ÷"},
        {"%1 players", CaseLanguage::English, "%1 PLAYERS", "%1 players"},
        {"", CaseLanguage::Turkish, "", ""},
    };
    for (const CaseExample& e : examples)
    {
        EXPECT_EQ(TextCase::Upper(e.text, e.language), e.upper) << e.text;
        EXPECT_EQ(TextCase::Lower(e.text, e.language), e.lower) << e.text;
    }
}

TEST(TextCase, LeavesTextThatIsNotUtf8AsItIs)
{
    // Each string breaks UTF-8 in its own way: a lead byte with nothing after it, a byte that
    // UTF-8 never uses, a three-byte sequence cut short, an overlong form and an encoded
    // surrogate. The second is split into two literals because a, b and c are hex digits and would
    // otherwise be read as part of the \xFF escape.
    const std::string broken[] = {"abc\xC3",
                                  "\xFF"
                                  "abc",
                                  "a\xE2\x82", "\xC0\xAF", "\xED\xA0\x80"};
    for (const std::string& text : broken)
    {
        EXPECT_EQ(TextCase::Upper(text, CaseLanguage::Turkish), text);
        EXPECT_EQ(TextCase::Lower(text, CaseLanguage::English), text);
    }
}

TEST(SystemInfo, FoldsLocaleCodesInAscii)
{
    using engine::SystemInfo;
    using engine::SystemLanguage;
    for (const char* code : {"tr", "TR", "tr_TR", "tr-TR", "tr_TR.UTF-8", "Tr@latin"})
        EXPECT_EQ(SystemInfo::LanguageOf(code), SystemLanguage::Turkish) << code;
    EXPECT_EQ(SystemInfo::LanguageOf("en_GB"), SystemLanguage::English);
    EXPECT_EQ(SystemInfo::LanguageOf("de"), SystemLanguage::Other);
    EXPECT_EQ(SystemInfo::LanguageOf(""), SystemLanguage::Unknown);
    // A dotted capital I is not an ASCII letter and folds to nothing else.
    EXPECT_EQ(SystemInfo::LanguageOf("\xC4\xB0T"), SystemLanguage::Other);

    SystemInfo::SetLanguageOverride("TR_tr");
    EXPECT_EQ(SystemInfo::LanguageCode(), "tr");
    EXPECT_EQ(SystemInfo::Language(), SystemLanguage::Turkish);
    SystemInfo::SetLanguageOverride("en");
    EXPECT_EQ(SystemInfo::Language(), SystemLanguage::English);
    // The override is still "en" here and would reach whichever test runs next in the same
    // process, so the last call replaces it with an empty code.
    SystemInfo::SetLanguageOverride("");
}

} // namespace
} // namespace vh::test
