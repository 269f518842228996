#pragma once

#include <string>
#include <string_view>

namespace vh::engine
{

// The language whose case rules apply: Turkish pairs i with İ and ı with I, English pairs i with I.
enum class CaseLanguage
{
    English,
    Turkish,
};

// Upper and lower case of UTF-8 text for the letters the game's font has (Basic Latin, Latin-1, Latin
// Extended-A), by the language's rules and never by the C library's locale. Text that is not valid UTF-8 is
// returned unchanged; characters without a case pair stay as they are.
class TextCase
{
public:
    static std::string Upper(std::string_view utf8, CaseLanguage language);
    static std::string Lower(std::string_view utf8, CaseLanguage language);
};

} // namespace vh::engine
