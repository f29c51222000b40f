#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Velbrook {

// One line of a driving script (`velbrook --headless --drive`): a verb and its arguments. The lines
// come from outside the program, so every one is checked before anything acts on it.
struct DriveCommand {
    enum class Verb { Whoami, Rename, AddFriend, Accept, Chat, CreateClan, JoinClan, OpenClans, OpenProfile, Wait, Quit };

    // What `wait` waits for.
    enum class Event {
        Invite,      // a friend invite's toast
        Accepted,    // a friend-accepted toast
        Chat,        // a chat message's toast
        Badge,       // the social badge reading `count`
        ClanNotice,  // a join or leave notice in the clan's chat
    };

    static constexpr size_t cMaxLineBytes = 4096;

    Verb verb = Verb::Whoami;
    std::string name;  // the verb as written
    std::string id;    // add-friend, accept, chat, open-profile: a player's id
    std::string text;  // rename: the name; chat: the message; create-clan: the description; join-clan: the clan
    std::string clan;  // create-clan: the clan's name
    Event event = Event::Invite;
    int count = 0;  // wait badge N

    // The command on the line, or nothing with the reason in `error`. A line is UTF-8 without control
    // characters, at most cMaxLineBytes long; words are separated by spaces, and the last argument of
    // rename, chat, create-clan and join-clan is the rest of the line as written.
    static std::optional<DriveCommand> Parse(std::string_view line, std::string& error);

    static const char* EventName(Event event);
};

// The one-line JSON answer to a command: {"cmd": ..., "ok": ...} and the fields given. Text that is not
// valid UTF-8 is written with replacement characters, never dropped or thrown on.
std::string DriveAnswer(const std::string& cmd, bool ok, nlohmann::json fields = nlohmann::json::object());
// The answer of a failed command, with its reason in "error".
std::string DriveFailure(const std::string& cmd, const std::string& error, nlohmann::json fields = nlohmann::json::object());

}  // namespace Velbrook
