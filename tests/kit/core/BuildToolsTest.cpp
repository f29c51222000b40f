/*
 * Tests the build helpers on real files and a real git program. Every test gets its own empty
 * temporary folder, where the manifest tests write their input and the git tests make a
 * repository. The manifest tests edit and then look at the saved text and the captured log, so the
 * wording of the log messages is part of what is checked. The remaining tests cover module
 * sorting, path handling, and running, chaining and ending git commands. The git tests need git to
 * be installed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "kit/core/buildtools/AndroidManifestParser.h"
#include "kit/core/buildtools/BLDBGameConfig.h"
#include "kit/core/buildtools/CustomThreadUtils.h"
#include "kit/core/buildtools/FileUtils.h"
#include "kit/core/buildtools/GitProcess.h"

namespace fs = std::filesystem;

namespace Brightloop::test {
namespace {

class BuildToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name together make the folder unique, so tests that run in
        // parallel processes do not delete each other's files.
        dir = fs::temp_directory_path() / ("velbrook-buildtools-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The stream is a temporary that closes at the end of its statement, so the text is fully
    // written before the path is returned to a parser.
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Each search resumes one character after the last match, so overlapping matches count too:
    // "aa" is found twice in "aaa".
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
    fs::path dir;
};

// The starting manifest already holds the INTERNET permission and a main activity, but no queries
// block, no file provider and no deep link scheme. The counts in the next test follow from this.
const char* kManifest = R"(<?xml version="1.0" encoding="utf-8"?>
<manifest xmlns:android="http://schemas.android.com/apk/res/android" package="com.velbrook.game">
  <uses-permission android:name="android.permission.INTERNET"/>
  <application android:label="Velbrook">
    <activity android:name="com.velbrook.MainActivity">
      <intent-filter>
        <action android:name="android.intent.action.MAIN"/>
        <category android:name="android.intent.category.LAUNCHER"/>
      </intent-filter>
    </activity>
  </application>
</manifest>
)";

TEST_F(BuildToolsTest, EveryManifestEditIsMadeOnceWithItsLogLine) {
    std::string path = Write("AndroidManifest.xml", kManifest);
    vb::LogCapture log;
    // Each pass makes a new parser that reads the file from disk, so the second pass sees the
    // edits saved by the first and must add nothing. The one log capture spans both passes.
    for (int pass = 0; pass < 2; ++pass) {
        AndroidManifestParser parser(path);
        ASSERT_TRUE(parser.loaded());
        parser.AddAllPermissions();
        parser.AddQuery("com.velbrook.qa");
        parser.AddFileProvider("file_paths");
        parser.AddDeeplinkScheme("blsdk");
        ASSERT_TRUE(parser.Save());
    }
    std::string out = Read(path);
    for (const std::string& p : AndroidManifestParser::RequiredPermissions())
        EXPECT_EQ(Count(out, "android:name=\"" + p + "\""), 1) << p;
    EXPECT_EQ(Count(out, "<package android:name=\"com.velbrook.qa\"/>"), 1);
    EXPECT_EQ(Count(out, "androidx.core.content.FileProvider"), 1);
    EXPECT_EQ(Count(out, "android:resource=\"@xml/file_paths\""), 1);
    EXPECT_EQ(Count(out, "android:scheme=\"blsdk\""), 1);
    // All five lines come from the first pass. The second finds every permission in the saved file
    // and logs no addition.
    EXPECT_EQ(log.Count("permission successfully added to your app's AndroidManifest.xml file."), 5)
        << "INTERNET was there already";
    EXPECT_EQ(log.Count("Created <queries> block in AndroidManifest.xml."), 1);
    // The two package messages split over the passes: the first adds the package, the second
    // reports that it is already there.
    EXPECT_EQ(log.Count("Added package 'com.velbrook.qa' to <queries>."), 1);
    EXPECT_EQ(log.Count("Package 'com.velbrook.qa' already exists in <queries>."), 1);
    EXPECT_EQ(log.Count("FileProvider added to AndroidManifest.xml."), 1);
    EXPECT_EQ(log.Count("Successfully added deeplink scheme 'blsdk' to AndroidManifest.xml"), 1);
}

TEST_F(BuildToolsTest, AManifestWithoutItsNodesSaysWhatIsMissing) {
    std::string path = Write("AndroidManifest.xml",
                             R"(<manifest xmlns:android="http://schemas.android.com/apk/res/android"/>)");
    vb::LogCapture log;
    // This file has the right root but nothing inside, so it reaches the checks for the
    // application node and the main activity. The file with another root, further down, fails
    // earlier, at the manifest node itself.
    AndroidManifestParser parser(path);
    parser.AddFileProvider("file_paths");
    parser.AddDeeplinkScheme("blsdk");
    EXPECT_TRUE(log.Contains("Application node not found in AndroidManifest.xml.", vb::LogLevel::Error));
    EXPECT_TRUE(log.Contains("Main activity not found in AndroidManifest.xml", vb::LogLevel::Error));
    std::string other = Write("Other.xml", "<root/>");
    AndroidManifestParser wrong(other);
    wrong.AddQuery("x");
    wrong.AddFileProvider("file_paths");
    EXPECT_TRUE(log.Contains("Manifest node not found in AndroidManifest.xml.", vb::LogLevel::Error));
    EXPECT_TRUE(log.Contains("Invalid AndroidManifest.xml structure.", vb::LogLevel::Error));
    // A path with no file does not throw from the constructor. It leaves the parser unloaded,
    // which callers can see through loaded().
    AndroidManifestParser missing((dir / "none.xml").string());
    EXPECT_FALSE(missing.loaded());
}

TEST_F(BuildToolsTest, ModulesSortWithTheCoreLastAndMandatoryFirst) {
    BLDBGameConfig config;
    // Every module made here carries one parameter, so that RemoveParameterValues has something to
    // clear at both levels.
    auto module = [](std::string id, bool mandatory) {
        BLDBModuleSettings m;
        m.id = std::move(id);
        m.is_mandatory = mandatory;
        m.parameters.push_back({"p", "param", "secret", "", "", false});
        return m;
    };
    config.modules = {module("bl_core", true), module("ads", false), module("rc", true), module("mmp", false)};
    // The submodules hang on "ads", which sits at index 1 before and after sorting, so the checks
    // below reach them by the same index.
    config.modules[1].submodules = {module("max", false), module("bl_core", false), module("amazon", true)};
    config.SortModules();
    std::vector<std::string> order;
    for (auto& m : config.modules) order.push_back(m.id);
    // The mandatory "rc" moves to the front and the optional modules follow. "bl_core" goes last
    // although it is mandatory too, so the core rule outranks the mandatory one.
    EXPECT_EQ(order, (std::vector<std::string>{"rc", "ads", "mmp", "bl_core"}));
    std::vector<std::string> sub;
    for (auto& m : config.modules[1].submodules) sub.push_back(m.id);
    EXPECT_EQ(sub, (std::vector<std::string>{"amazon", "max", "bl_core"}));
    config.RemoveParameterValues();
    // After sorting, this is "amazon" inside "ads" and the next check is on "bl_core", so clearing
    // is shown for a submodule as well as for a top module.
    EXPECT_TRUE(config.modules[1].submodules[0].parameters[0].value.empty());
    EXPECT_TRUE(config.modules[3].parameters[0].value.empty());
}

TEST_F(BuildToolsTest, FoldersAreMadeForFilePathsAndDirectoryPaths) {
    // Backslashes become forward slashes, and the last part is dropped only when it looks like a
    // file name: "c.txt" goes, while the plain "c" in the next line stays as a folder.
    EXPECT_EQ(FileUtils::GetDirectoryPath("a\\b\\c.txt"), "a/b");
    EXPECT_EQ(FileUtils::GetDirectoryPath("a/b/c"), "a/b/c");
    // Only the folders leading to the file are made. The file itself must not appear.
    EXPECT_TRUE(FileUtils::CreateDirectoryRecursively((dir / "x/y/file.json").string()));
    EXPECT_TRUE(fs::is_directory(dir / "x/y"));
    EXPECT_FALSE(fs::exists(dir / "x/y/file.json"));
    vb::LogCapture log;
    EXPECT_FALSE(FileUtils::CreateDirectoryRecursively(""));
    EXPECT_TRUE(log.Contains("Path cannot be null or empty", vb::LogLevel::Warning));
}

TEST_F(BuildToolsTest, GitRunsInTheRepositoryWithArgumentsThatNoShellReads) {
    auto git = [&](std::vector<std::string> args) { return GitProcess(std::move(args), dir.string()).Run(); };
    git({"init", "-q"});
    // The identity is passed on the command line so that the commit does not depend on the
    // machine's git settings, and --allow-empty is needed because the repository has no files.
    git({"-c", "user.name=Build", "-c", "user.email=build@example.invalid", "commit", "-q", "--allow-empty", "-m",
         "first; touch pwned"});
    std::string subject = git({"log", "-1", "--format=%s"});
    // Run returns the output as git printed it, with the final line break kept.
    EXPECT_EQ(subject, "first; touch pwned\n");
    EXPECT_FALSE(fs::exists(dir / "pwned")) << "the message was one argument, not a command";
    try {
        git({"no-such-command"});
        FAIL() << "a failing command throws";
    } catch (const std::runtime_error& e) {
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // message begins with the failed command.
        EXPECT_EQ(std::string(e.what()).rfind("Error running git command: no-such-command\n", 0), 0u) << e.what();
    }
    std::vector<std::string> done;
    auto first = std::make_shared<GitProcess>(std::vector<std::string>{"tag", "one"}, dir.string());
    auto second = std::make_shared<GitProcess>(std::vector<std::string>{"tag", "two"}, dir.string());
    // The check right after this call needs the callback to have run by the time ExecuteAsync
    // returns. The later tag listing shows that both processes ran, and git lists the tags in name
    // order.
    CustomThreadUtils::ExecuteAsync([&] { done.push_back("after"); }, {first, second});
    EXPECT_EQ(done, (std::vector<std::string>{"after"}));
    EXPECT_EQ(git({"tag"}), "one\ntwo\n");
}

// A git command that does not end (here an alias that waits) is ended from another thread; its Run
// throws at once, and a process that runs nothing is left alone.
TEST_F(BuildToolsTest, KillProcessEndsARunningGitCommand) {
    GitProcess(std::vector<std::string>{"init", "-q"}, dir.string()).Run();
    // Git runs an alias that starts with an exclamation mark as a shell command, so this call
    // lasts 60 seconds unless it is ended.
    GitProcess waiting(std::vector<std::string>{"-c", "alias.wait=!sleep 60", "wait"}, dir.string());
    GitProcess::KillProcess(waiting);  // nothing runs yet: nothing happens
    // Written by the runner thread and read only after join, so the two threads never touch it at
    // once.
    std::string error;
    auto start = std::chrono::steady_clock::now();
    std::thread runner([&] {
        try {
            waiting.Run();
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
    });
    // Polls for at most about five seconds (1000 times 5 ms) until the command is running, because
    // a kill sent earlier would do nothing, as shown above.
    for (int i = 0; i < 1000 && !waiting.running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(waiting.running());
    GitProcess::KillProcess(waiting);
    runner.join();
    // The limit of 20 seconds is far below the 60 of the sleep, so passing it means that the
    // command was cut short and not waited out.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 20.0);
    EXPECT_EQ(error.rfind("Error running git command: -c alias.wait=!sleep 60 wait\n", 0), 0u) << error;
    EXPECT_NE(error.find("ended by KillProcess"), std::string::npos) << error;
    EXPECT_FALSE(waiting.running());
    EXPECT_EQ(GitProcess(std::vector<std::string>{"status", "--porcelain"}, dir.string()).Run(), "") << "git still runs";
}

}  // namespace
}  // namespace Brightloop::test
