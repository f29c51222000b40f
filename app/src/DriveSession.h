#pragma once
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/src/DriveCommand.h"

namespace Velbrook {

// Carries out a driving script's commands one after another, each through the screens a player would
// use (the change-name popup, the add-by-id popup, the friends list's rows, the friend chat, the
// profile popup, the clan screens), and answers each with one JSON line. Runs on the main thread,
// once a frame; a command waits for the game to be online and loaded, and gives up at its deadline.
class DriveSession {
public:
    using Clock = std::chrono::steady_clock;
    using Answer = std::function<void(const std::string& line)>;
    // A result, once the command is done.
    using Poll = std::function<std::optional<std::string>()>;

    static constexpr std::chrono::seconds cCommandSeconds{20};

    // `online`: the run plays with a game server (offline, the social commands fail at once).
    // `logged`: the errors and warnings logged so far, for the answer to quit.
    DriveSession(bool online, Answer answer, std::function<std::pair<int, int>()> logged = nullptr);
    ~DriveSession();

    // A line of the script, as read.
    void Feed(const std::string& line);
    // The input ended: what was fed is carried out, then the session ends as after quit.
    void EndOfInput() { _inputEnded = true; }
    // One frame's work.
    void Update();
    // After quit (answered) or the end of the input with nothing left to do.
    bool Finished() const { return _finished; }
    // Lines fed and not begun yet.
    size_t Waiting() const { return _lines.size(); }

private:
    struct Running {
        DriveCommand command;
        Clock::time_point deadline;
        Poll poll;  // set once begun
    };

    std::optional<std::string> Begin(const DriveCommand& command, Poll& poll);
    Poll Whoami(const DriveCommand& c);
    Poll Rename(const DriveCommand& c);
    Poll AddFriend(const DriveCommand& c);
    Poll Accept(const DriveCommand& c);
    Poll Chat(const DriveCommand& c);
    Poll OpenProfile(const DriveCommand& c);
    Poll Wait(const DriveCommand& c);
    Poll CreateClan(const DriveCommand& c);
    Poll JoinClan(const DriveCommand& c);
    Poll OpenClans(const DriveCommand& c);
    Poll ClanNoticeWait(const DriveCommand& c);

    // Online, signed in, the start-up's network steps done and the screens loaded.
    bool Ready() const;
    // At the main menu, with no level in play: a level in play (a new player starts in the
    // tutorial's) is left once, as finishing a level does, for the menu.
    bool AtMenu();
    bool NeedsServer(const DriveCommand& c) const;

    bool _online;
    Answer _answer;
    std::function<std::pair<int, int>()> _logged;
    std::deque<std::string> _lines;
    std::optional<Running> _current;
    bool _inputEnded = false;
    bool _finished = false;
    bool _menuAsked = false;
    Clock::time_point _readySince{};
    std::shared_ptr<bool> _menuReset = std::make_shared<bool>(false);  // the level left for the menu has reset
    // Toasts already taken by a wait, by kind.
    std::map<int, size_t> _toastsTaken;
    // Clan notices already taken by a wait, by clan channel.
    std::map<std::string, size_t> _clanNoticesTaken;
};

}  // namespace Velbrook
