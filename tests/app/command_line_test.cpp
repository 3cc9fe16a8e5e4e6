// The program's command line, run as its own process: a script that cannot be read is a message
// and exit code 2, never an empty run that exits 0.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace bodyguide {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct Outcome {
    int code;
    std::string out, errors;
};

std::string contentOf(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the program with a script, its output and errors caught in files.
Outcome runScript(const std::string& script) {
    const fs::path folder = fs::path(::testing::TempDir()) / ("command-line-run-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string command = "timeout 60 '" BODYGUIDE_EXECUTABLE "' --headless --script '" + script + "' >'" +
                                (folder / "out").string() + "' 2>'" + (folder / "errors").string() + "'";
    const int status = std::system(command.c_str());
    Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, contentOf(folder / "out"), contentOf(folder / "errors")};
    fs::remove_all(folder);
    return outcome;
}

TEST(CommandLine, AScriptThatCannotBeReadIsAMessageAndExitCode2) {
    const fs::path folder = fs::path(::testing::TempDir()) / ("command-line-scripts-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "folder");
    std::ofstream(folder / "locked") << "state\n";
    fs::permissions(folder / "locked", fs::perms::none);
    const bool root = geteuid() == 0;  // root reads a file whatever its permissions
    const struct {
        const char* what;
        std::string script;
        const char* reason;
    } cases[] = {
        {"a missing file", (folder / "missing").string(), "does not exist"},
        {"a folder", (folder / "folder").string(), "is not a regular file"},
        {"a file without read permission", (folder / "locked").string(), "cannot be read"},
        {"a file whose reads fail, even for root", "/proc/self/clear_refs", "cannot be read"},
    };
    for (const auto& c : cases) {
        if (root && c.script == (folder / "locked").string()) continue;
        SCOPED_TRACE(c.what);
        const Outcome run = runScript(c.script);
        EXPECT_EQ(run.code, 2);
        EXPECT_THAT(run.errors, HasSubstr("bodyguide: cannot read the script " + c.script + ": " + c.reason));
        EXPECT_EQ(run.out, "");
    }
    fs::remove_all(folder);
}

TEST(CommandLine, AReadableScriptRunsAndExits0) {
    const fs::path script = fs::path(::testing::TempDir()) / ("command-line-good-" + std::to_string(getpid()));
    std::ofstream(script) << "tick 2\nstate\n";
    const Outcome run = runScript(script.string());
    EXPECT_EQ(run.code, 0) << run.errors;
    EXPECT_THAT(run.out, HasSubstr("\"tick\":2"));
    fs::remove(script);
}

}  // namespace
}  // namespace bodyguide
