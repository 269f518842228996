/*
 * Turns the time endpoint's text into a date and a clock time, or into nothing at all when a part
 * is off. Parse strips one line break, checks the length and the separators, reads the date itself
 * and hands the rest to ParseClock. Both read their number fields through Digits and return a
 * value only after every check has passed, so no half-filled answer gets out.
 */
#include "ui/daily/TimeAnswer.h"

namespace vh
{
namespace
{
// Succeeds only when the text is exactly `count` ASCII digits. On failure `value` may already have
// changed, so it counts only after true.
bool Digits(std::string_view text, std::size_t count, int& value)
{
    if (text.size() != count)
        return false;
    value = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}
} // namespace

std::optional<TimeAnswer> TimeAnswer::Parse(std::string_view body)
{
    if (body.size() >= 2 && body.substr(body.size() - 2) == "\r\n")
        body.remove_suffix(2);
    else if (!body.empty() && (body.back() == '\n' || body.back() == '\r'))
        body.remove_suffix(1);
    // "YYYY-MM-DD/HH:MM:SS" is 19 bytes at most; H:MM:SS makes 18.
    if (body.size() != 18 && body.size() != 19)
        return std::nullopt;
    // The length check above keeps the fixed offsets below inside the text.
    const std::string_view date = body.substr(0, 10);
    if (body[10] != '/')
        return std::nullopt;
    const std::string_view time = body.substr(11);
    int year = 0, month = 0, day = 0;
    if (date[4] != '-' || date[7] != '-' || !Digits(date.substr(0, 4), 4, year) ||
        !Digits(date.substr(5, 2), 2, month) || !Digits(date.substr(8, 2), 2, day))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    const std::optional<int> clock = ParseClock(time);
    if (!clock)
        return std::nullopt;
    TimeAnswer answer;
    answer.dateText = std::string(date);
    answer.timeText = std::string(time);
    answer.dateNumber = year * 10000 + month * 100 + day;
    answer.seconds = *clock;
    return answer;
}

std::optional<int> TimeAnswer::ParseClock(std::string_view time)
{
    if (time.size() != 7 && time.size() != 8)
        return std::nullopt;
    // Two colons and four digits take six characters, so a length of 7 leaves one hour digit and 8
    // leaves two.
    const std::size_t hourDigits = time.size() - 6;
    int hours = 0, minutes = 0, seconds = 0;
    if (time[hourDigits] != ':' || time[hourDigits + 3] != ':' ||
        !Digits(time.substr(0, hourDigits), hourDigits, hours) || !Digits(time.substr(hourDigits + 1, 2), 2, minutes) ||
        !Digits(time.substr(hourDigits + 4, 2), 2, seconds))
        return std::nullopt;
    if (hours > 23 || minutes > 59 || seconds > 59)
        return std::nullopt;
    return hours * 3600 + minutes * 60 + seconds;
}

} // namespace vh
