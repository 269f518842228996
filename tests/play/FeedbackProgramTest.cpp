// The mail password through a whole run: provisioned from the operator's file, used for one mail, and found
// in no output, log, console line or store listing afterwards.
#include "GameProcess.h"
#include "TempFolder.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "support/NetTestServers.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace vh::test
{
namespace
{

namespace fs = std::filesystem;

// A local mail server is started with this password, the game gets it from a file beside its
// content folder, and a script makes the game send one feedback mail. The store program then
// lists, reads and writes the same entry. At the end the output of all these runs and the log
// files are searched for the password. The order matters: the stores are filled and closed before
// the game starts, and the store program runs after the game has ended.
constexpr const char* kPassword = "Op3rator-Subm1ssion-Pw";

// Reads the whole file unchanged, so a search for the password covers every byte of a log.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FeedbackProgram, ThePasswordIsUsedOnceAndNeverShown)
{
    std::string failure;
    auto server =
        MailTestServer::Start(MailTestServer::Mode::Normal, kPassword, MailTestServer::Tls::Trusted, &failure);
    ASSERT_TRUE(server) << failure;

    TempFolder work;
    const fs::path content = work.Path() / "content";
    fs::copy(VH_SHIPPED_CONTENT, content, fs::copy_options::recursive);
    // Written next to the content folder rather than inside it, and not into the settings store,
    // so the entry found there later must come from the game's run.
    std::ofstream(work.Path() / "services.local.json") << "{\"mailFromPassword\": \"" << kPassword << "\"}";
    const fs::path data = work.Path() / "data";
    fs::create_directories(data);
    {
        // The inner block closes both stores before the game opens the same files.
        platform::SqliteKeyValueStore settings((data / "settings.db").string());
        settings.SetString("mailFrom", "game@127.0.0.1");
        settings.SetString("mailTo", "feedback@127.0.0.1");
        settings.SetString("SmtpHost", "127.0.0.1");
        // The port is known only once the server has started, so the settings are written after
        // that.
        settings.SetInt("SmtpPort", server->Port());
        settings.SetString("NetCaFile", TestCertificates::Get().caFile);
        settings.Flush();
        platform::SqliteKeyValueStore save((data / "save.db").string());
        save.SetInt("Rated", 0);
        save.Flush();
    }
    ::chmod((data / "settings.db").c_str(), 0644);
    // The script picks 2 as the rating, which the mail must repeat. The doubled backslash puts a
    // backslash and an `n` into the script instead of breaking the line. The later commands print
    // the settings, the entry itself and the log, the places where the password could show.
    const fs::path script = work.Path() / "mail.txt";
    std::ofstream(script) << "frames 2\nmenu RateMenu\nframes 10\nrate pick 2\nrate confirm\n"
                             "type /Canvas/Rate/FeedbackStorePage/Message Selam\\nbir sorun var\n"
                             "feedback send\nprint mail\nprint store settings list *\n"
                             "print store settings mailFromPassword\nsetting mailFromPassword x\nprint log 400\nquit\n";
    GameEnvironment environment;
    environment.set = {{"VH_CONTENT_DIR", content.string()}};
    const GameProcess run = GameProcess::Run(
        VH_GAME_BINARY, {"--headless", "--data-dir", data.string(), "--script", script.string(), "--seed", "1"}, {},
        120, environment);
    EXPECT_EQ(run.failure, "") << run.errors;
    EXPECT_NE(run.output.find("mail sent"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("mailFromPassword\tstring\t<hidden>"), std::string::npos) << run.output;

    // Asserted rather than expected, because the next line reads the first message and needs it to
    // exist.
    ASSERT_TRUE(server->WaitForMessages(1, 5));
    EXPECT_NE(server->Messages()[0].find("Verilen Puan: 2"), std::string::npos);

    struct stat status
    {
    };
    ASSERT_EQ(::stat((data / "settings.db").c_str(), &status), 0);
    // The mask keeps only the permission bits. The file was set to 0644 before the run, so 0600
    // shows that the run itself took away access for group and others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    const GameProcess list = GameProcess::Run(VH_STORE_TOOL, {(data / "settings.db").string(), "list"});
    const GameProcess get =
        GameProcess::Run(VH_STORE_TOOL, {(data / "settings.db").string(), "get", "mailFromPassword"});
    EXPECT_EQ(get.output, "<hidden>\n");
    EXPECT_NE(list.output.find("mailFromPassword\tstring\t<hidden>"), std::string::npos) << list.output;

    // Here the password is passed as an argument, so the output of this call is searched too, in
    // case the program echoes what it was given.
    const GameProcess set = GameProcess::Run(
        VH_STORE_TOOL, {(data / "settings.db").string(), "set", "mailFromPassword", "string", kPassword});
    EXPECT_EQ(set.failure, "") << set.errors;

    // Each text is paired with a description of its source, so a failure tells where the password
    // appeared without printing the text.
    std::vector<std::pair<std::string, std::string>> places = {{"the store tool's set", set.output + set.errors},
                                                               {"standard output", run.output},
                                                               {"standard error", run.errors},
                                                               {"the store tool's list", list.output + list.errors},
                                                               {"the store tool's get", get.output + get.errors}};
    // Recursive, so logs in subfolders of the data folder are searched as well.
    for (const auto& entry : fs::recursive_directory_iterator(data))
        if (entry.is_regular_file() && entry.path().extension() == ".log")
            places.emplace_back(entry.path().string(), ReadAll(entry.path()));
    EXPECT_GT(places.size(), 4u) << "no log file was found under " << data;
    for (const auto& [where, text] : places)
        EXPECT_EQ(text.find(kPassword), std::string::npos) << "the password is in " << where;
}

} // namespace
} // namespace vh::test
