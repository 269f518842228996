#pragma once

#include <string>
#include <string_view>

namespace vh::fuzz
{

// A directory of this process for the files a harness writes (on tmpfs when the machine has one, so that the
// stores' syncs cost little), removed at exit.
const std::string& ScratchDirectory();
void WriteFile(const std::string& path, std::string_view bytes);
std::string ReadFile(const std::string& path);
// Removes `path` and everything in it, then makes it again, empty.
void EmptyDirectory(const std::string& path);

// The harness found a fault that is not a crash (a difference from the model, a lost file): says what on
// standard error and aborts, which the fuzzer and the replay both report as a failing input.
[[noreturn]] void Fail(std::string_view harness, std::string_view what);

// The game's log is not printed (bad input is expected to be logged; printing it would only slow the fuzzer),
// but it is written to a file of the scratch directory, which ExpectOneLinePerEntry reads back.
void SilenceLog();
// Every entry logged since the last call printed as exactly one line ("[level] text"), whatever the input put
// into the text.
void ExpectOneLinePerEntry(std::string_view harness);

} // namespace vh::fuzz
