#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vh
{

// The operator's settings of the services the game talks to (the advertising service's application keys, and
// what later services need), authored in content/services.json as one object of typed keys. A key of the
// same name and type in the settings store overrides the file, so a device can be pointed elsewhere without a
// new build. The file is read once, when a key is first asked for; a key that is not declared here, a value
// of the wrong type or a declared key the file lacks is bad content (one line naming the file and the key,
// and the run stops with status 2).
class ServiceSettings
{
public:
    using Value = std::variant<int, float, std::string>;

    static std::string String(std::string_view key);
    static int Int(std::string_view key);
    static float Float(std::string_view key);
    // The value in force with its type; nullopt for a key that is not declared.
    static std::optional<Value> Get(std::string_view key);

    // The declared keys, in the order they are declared.
    static std::vector<std::string> Keys();

    // Reads a file's text instead of content/services.json (tests, tools); the errors found, one line each,
    // empty when the text is good. A good text replaces what was read before.
    static std::vector<std::string> Load(std::string_view text, std::string_view source);
    // Forgets what was read; the next key asked for reads content/services.json again.
    static void Reset();

private:
    static std::optional<Value> Find(std::string_view key);
};

} // namespace vh
