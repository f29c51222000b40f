/*
 * Checks the text protocol that drives a headless run, mostly piece by piece and without starting
 * the program. A line becomes a verb with its arguments or a refusal with an exact reason, and
 * answers go out as single lines of JSON. The rules for the driver's command-line switches are
 * checked from argument lists. The last test sends bytes through a socket pair to a DriveInput,
 * which has to split the stream back into lines.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "app/src/CommandLine.h"
#include "app/src/DriveCommand.h"
#include "app/src/DriveInput.h"

namespace Velbrook {
namespace {

using Verb = DriveCommand::Verb;
using Event = DriveCommand::Event;

// Blanks before an argument are skipped, but the last argument keeps its own: "rename  two words "
// gives the text "two words " with the trailing blank. In "create-clan Rovers We roam   far" the
// first word goes to clan and the rest, inner blanks included, to text.
TEST(DriveCommandTest, EachVerbTakesItsArgumentsAndTheLastTakesTheRestOfTheLine) {
    struct Case {
        std::string line;
        Verb verb;
        // Fields a verb does not use are expected empty, so an argument stored in the wrong one
        // fails the case as well.
        std::string id, text, clan;
    };
    const Case cases[] = {
        {"whoami", Verb::Whoami, "", "", ""},
        {"rename Bea", Verb::Rename, "", "Bea", ""},
        {"rename  two words ", Verb::Rename, "", "two words ", ""},
        {"add-friend 0123456789ABCDEF", Verb::AddFriend, "0123456789ABCDEF", "", ""},
        {"accept A1", Verb::Accept, "A1", "", ""},
        {"chat A1 hello ünï 👋", Verb::Chat, "A1", "hello ünï 👋", ""},
        {"chat A1", Verb::Chat, "A1", "", ""},
        {"create-clan Rovers We roam   far", Verb::CreateClan, "", "We roam   far", "Rovers"},
        {"join-clan Night Owls", Verb::JoinClan, "", "Night Owls", ""},
        {"open-clans", Verb::OpenClans, "", "", ""},
        {"open-profile A1", Verb::OpenProfile, "A1", "", ""},
        {"quit", Verb::Quit, "", "", ""},
        {"  whoami  ", Verb::Whoami, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        auto parsed = DriveCommand::Parse(c.line, error);
        ASSERT_TRUE(parsed) << error;
        EXPECT_EQ(parsed->verb, c.verb);
        EXPECT_EQ(parsed->id, c.id);
        EXPECT_EQ(parsed->text, c.text);
        EXPECT_EQ(parsed->clan, c.clan);
    }
}

TEST(DriveCommandTest, WaitNamesItsEventAndABadgeItsCount) {
    std::string error;
    struct Case {
        std::string line;
        Event event;
        // Stays 0 for an event that takes no count.
        int count;
    };
    for (const Case& c : {Case{"wait invite", Event::Invite, 0}, Case{"wait accepted", Event::Accepted, 0},
                          Case{"wait chat", Event::Chat, 0}, Case{"wait badge 1", Event::Badge, 1},
                          Case{"wait badge 0", Event::Badge, 0}, Case{"wait clan-notice", Event::ClanNotice, 0}}) {
        auto parsed = DriveCommand::Parse(c.line, error);
        ASSERT_TRUE(parsed) << c.line << ": " << error;
        EXPECT_EQ(parsed->event, c.event) << c.line;
        EXPECT_EQ(parsed->count, c.count) << c.line;
    }
}

TEST(DriveCommandTest, UntrustedLinesAreRefusedWithTheirReason) {
    struct Case {
        std::string line;
        std::string error;
    };
    // The zero-byte line passes its length, 11, because a plain literal would end at the zero and
    // leave the valid "chat A1 a". Twenty nines do not fit a 64-bit integer, so that count must be
    // refused, not wrapped into range. The last line exceeds the limit by the 8 bytes of "chat A1
    // ".
    const Case cases[] = {
        {"", "an empty line"},
        {"   ", "an empty line"},
        {"frobnicate now", "unknown command"},
        {"WHOAMI", "unknown command"},
        {"whoami please", "whoami takes no more than its arguments"},
        {"accept", "accept needs a player's id"},
        {"accept A B", "accept takes no more than its arguments"},
        {"rename", "rename needs a name"},
        {"create-clan Rovers", "create-clan needs a description"},
        {"join-clan   ", "join-clan needs a clan's name"},
        {"wait", "wait needs what to wait for"},
        {"wait forever", "wait: unknown event \"forever\""},
        {"wait badge", "wait badge needs a count from 0 to 9999"},
        {"wait badge -1", "wait badge needs a count from 0 to 9999"},
        {"wait badge 1x", "wait badge needs a count from 0 to 9999"},
        {"wait badge 99999999999999999999", "wait badge needs a count from 0 to 9999"},
        {"wait invite now", "wait takes no more than its arguments"},
        {"chat A1 a\tb", "the line holds a control character"},
        {std::string("chat A1 a\0b", 11), "the line holds a control character"},
        {"chat A1 \x1b[2J", "the line holds a control character"},
        {"chat A1 \xff\xfe", "the line is not UTF-8 text"},
        {"chat A1 \xc0\xaf", "the line is not UTF-8 text"},          // an overlong "/"
        {"chat A1 \xed\xa0\x80", "the line is not UTF-8 text"},      // a lone surrogate
        {"chat A1 \xf4\x90\x80\x80", "the line is not UTF-8 text"},  // past U+10FFFF
        {"chat A1 \xf0\x9f\x91", "the line is not UTF-8 text"},      // cut short
        {"chat A1 " + std::string(DriveCommand::cMaxLineBytes, 'x'), "the line is longer than 4096 bytes"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a reason left over from the line before cannot satisfy this one.
        std::string error;
        EXPECT_FALSE(DriveCommand::Parse(c.line, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(DriveCommandTest, AnswersAreOneLineOfJsonEvenForBrokenText) {
    // Neither \xff nor \xc0 is valid UTF-8 here, and nlohmann's dump throws on such text by
    // default, so building the answer has to replace them.
    std::string line = DriveFailure("chat\xff", "bad \"quote\"\nnext", {{"id", "A\xc0"}});
    // Answers are told apart by their line ends, so the newline inside the error must go out
    // escaped; parsing brings it back.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    auto parsed = nlohmann::json::parse(line);
    EXPECT_EQ(parsed["ok"], false);
    EXPECT_EQ(parsed["error"], "bad \"quote\"\nnext");
    // EF BF BD is U+FFFD, the replacement character, in place of the one bad byte.
    EXPECT_EQ(parsed["cmd"], "chat\xEF\xBF\xBD");
    // The keys are in alphabetical order because nlohmann::json sorts its objects, and the extra
    // fields sit beside cmd and ok.
    EXPECT_EQ(DriveAnswer("whoami", true, {{"id", "X"}}), R"({"cmd":"whoami","id":"X","ok":true})");
}

TEST(DriveCommandTest, TheDriverIsRefusedWithoutTheDeveloperToolsOrAWindowlessRun) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {{"--headless", "--drive"}, {"--drive is a developer tool: it needs --developer"}},
        {{"--drive", "--developer"}, {"--drive runs headless: it needs --headless"}},
        {{"--headless", "--drive", "--developer", "--autoplay"}, {"--drive cannot be combined with --autoplay"}},
        {{"--headless", "--drive", "--developer", "--demo"}, {"--drive cannot be combined with --demo"}},
        {{"--headless", "--drive", "--developer"}, {}},
    };
    for (const Case& c : cases) {
        CommandLine parsed = CommandLine::Parse(c.args);
        // The whole list is compared, so each bad combination gives exactly one error. The drive
        // flag stays set even when the arguments are refused.
        EXPECT_EQ(parsed.errors, c.errors);
        EXPECT_TRUE(parsed.drive);
    }
}

// Lines reach the frame loop whole, however the bytes arrive; an overlong one arrives cut so that it
// is refused, and the line after it is whole.
TEST(DriveCommandTest, TheInputThreadHandsOverWholeLines) {
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    // With a limit of 16 bytes, "rename Bea" fits at 10 and the run of 100 letters does not.
    DriveInput input(fds[0], 16);
    auto put = [&](const std::string& s) { ASSERT_EQ(write(fds[1], s.data(), s.size()), static_cast<ssize_t>(s.size())); };
    put("who");
    put("ami\r\nrename B");
    put("ea\n" + std::string(100, 'x') + "\nquit");
    // Closing the writing end is what lets Ended turn true. It also completes "quit", which was
    // sent without a newline.
    close(fds[1]);
    std::vector<std::string> lines;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The deadline keeps a reader that never ends from hanging the test. The drain after the loop
    // collects lines that came in between the last empty Next and the end being seen.
    while (!input.Ended() && std::chrono::steady_clock::now() < end) {
        while (auto line = input.Next()) lines.push_back(*line);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    while (auto line = input.Next()) lines.push_back(*line);
    EXPECT_TRUE(input.Ended());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "whoami");
    EXPECT_EQ(lines[1], "rename Bea");
    // The limit of 16 plus one byte: the extra byte keeps the line recognisably too long, and the
    // other 83 are dropped instead of turning up as a line of their own.
    EXPECT_EQ(lines[2], std::string(17, 'x'));
    EXPECT_EQ(lines[3], "quit");
    close(fds[0]);
}

}  // namespace
}  // namespace Velbrook
