/*
 * Splits a line in one pass with two flags: quoted makes blanks literal, and inWord records that a
 * word has begun even if it has no characters yet.
 */
#include "console/ConsoleTokenizer.h"

namespace vh
{

bool ConsoleTokenizer::Split(std::string_view line, std::vector<std::string>& words, std::string& error)
{
    words.clear();
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i)
    {
        const char c = line[i];
        if (quoted)
        {
            if (c == '"')
                quoted = false;
            else if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
                word += line[++i];
            else
                word += c;
            continue;
        }
        if (c == ' ' || c == '\t')
        {
            if (inWord)
                words.push_back(std::move(word));
            // A moved-from string has no guaranteed content, so it is cleared before the next
            // word.
            word.clear();
            inWord = false;
            continue;
        }
        // An opening quote also starts or continues a word: a"b c"d is the single word ab cd.
        inWord = true;
        if (c == '"')
            quoted = true;
        else
            word += c;
    }
    if (quoted)
    {
        error = "unterminated quote";
        return false;
    }
    if (inWord)
        words.push_back(std::move(word));
    return true;
}

} // namespace vh
