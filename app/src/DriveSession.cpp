/*
 * Carries out script commands one at a time, in the order fed, by working the game's screens over
 * many frames. Feed queues lines; Update, called once a frame, parses the next one, holds it until
 * the game is ready, and has Begin turn it into a Poll, a function called each frame until it
 * returns an answer. The command's deadline bounds both the waiting and the polling. State that
 * must last from frame to frame sits in shared pointers held by the Poll, while the move to the
 * menu and the count of toasts already reported belong to the session.
 */
#include "app/src/DriveSession.h"

#include <algorithm>

#include "app/src/DriveScreens.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "foundation/loading/LoadingController.h"
#include "foundation/online/NetworkLoadingController.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "online/backend/PellowProfile.h"
#include "online/backend/ProfileService.h"
#include "online/messaging/MessagingService.h"
#include "online/social/ClientPlayerFriends.h"
#include "ui/ViewStack.h"
#include "ui/chat/ChatInputArea.h"
#include "ui/chat/ChatScroller.h"
#include "ui/chat/FriendChatViewModel.h"
#include "ui/settings/ChangeNameViewModel.h"
#include "ui/social/AddFriendByIDPopup.h"
#include "ui/social/FriendsTabViewModel.h"
#include "ui/social/ProfileBarWidgetArea.h"
#include "ui/social/ProfileButtonWidget.h"
#include "ui/social/ProfileUIController.h"
#include "ui/social/ProfileViewModel.h"
#include "ui/widgets/NotificationService.h"

namespace Velbrook {

using nlohmann::json;
using Pellow::ServiceLocator::Service;
using namespace drive;

namespace {

Pellow::ProfileService* Profiles() { return Service<Pellow::ProfileService>::Get(); }

std::shared_ptr<Pellow::PellowProfile> OwnProfile() {
    auto* profiles = Profiles();
    auto* info = profiles ? profiles->ClientPlayerInfo() : nullptr;
    return info ? info->SharedProfile() : nullptr;
}

// The texts of a chat's rows of text messages, oldest first.
json RowTexts(const Pellow::ChatScroller& scroller) {
    json texts = json::array();
    for (auto& row : scroller.Rows())
        if (row && row->MessageType == Pellow::MessageType::ChatTextMessage) texts.push_back(row->Message);
    return texts;
}

}  // namespace

DriveSession::DriveSession(bool online, Answer answer, std::function<std::pair<int, int>()> logged)
    : _online(online), _answer(std::move(answer)), _logged(std::move(logged)) {}

DriveSession::~DriveSession() = default;

void DriveSession::Feed(const std::string& line) { _lines.push_back(line); }

// Update uses this twice: to refuse a command in an offline run, and to decide whether the game
// must first be at the menu. Whoami and quit are exempt from both.
bool DriveSession::NeedsServer(const DriveCommand& c) const {
    return c.verb != DriveCommand::Verb::Whoami && c.verb != DriveCommand::Verb::Quit;
}

// Called each frame until it gives true, and moves the game to the menu on the way. Either no
// level begins within three seconds and the menu counts as up, or a level is running and is
// restarted into the menu once. `_menuAsked` records that one of the two has happened, and
// `_menuReset` that the menu is settled.
bool DriveSession::AtMenu() {
    auto* game = Service<Pellow::GameController>::Get();
    if (!game) return true;
    // The start-up ends by going straight into a level: that comes a frame or two after the loading.
    if (!_menuAsked && !game->IsGameInProgress()) {
        // A zero time point means the clock has not been started. It starts at the first command
        // that needs the menu, not at program start: asked first at 10 s, the game counts as at
        // the menu from 13 s if no level began.
        if (_readySince == Clock::time_point{}) _readySince = Clock::now();
        if (Clock::now() - _readySince < std::chrono::seconds(3)) return false;
        _menuAsked = true;  // no level began: the menu is up
        *_menuReset = true;
    }
    if (game->IsGameInProgress() && !_menuAsked) {
        _menuAsked = true;
        // The handler holds its own share of the flag, not a pointer to the session, so the flag
        // outlives the session if the event does.
        auto reset = _menuReset;
        // Subscribed before the restart is asked for, so a reset raised during that call is not
        // missed.
        game->OnResetGame.Subscribe([reset] { *reset = true; });
        game->RestartGame(true);
    }
    // The reset that ends the switch takes the tab bar to its default tab: the screens are the
    // player's only after it.
    if (_menuAsked && !*_menuReset) return false;
    // A later level does not cause a second restart, since `_menuAsked` stays set; commands then
    // wait until it is over.
    return !game->IsGameInProgress() && !(UI() && UI()->TransitionScreenActive());
}

// Asked before AtMenu in Update, so the wait for a level starts after the loading. An offline run
// needs the loading done and the screens and profiles present; an online one also needs its first
// network load and the messaging connection.
bool DriveSession::Ready() const {
    auto* loading = Service<Pellow::LoadingController>::Get();
    if (!loading || loading->IsLoading() || !UI() || !Stack() || !Profiles()) return false;
    if (!_online) return true;
    auto* network = loading->NetworkLoadingController();
    auto* messaging = Service<Pellow::MessagingService>::Get();
    return network && network->InitialNetworkLoadComplete() && messaging && messaging->ConnectedToPubnub();
}

void DriveSession::Update() {
    if (_finished) return;
    // Loops within a frame, so commands that finish at once follow each other without a frame
    // between them. It leaves when the queue is empty, when the run ends, or when a command has to
    // wait.
    for (;;) {
        if (!_current) {
            if (_lines.empty()) {
                // The end of the input finishes the run once the queued lines are used up, not
                // before, and gives no answer of its own.
                if (_inputEnded) _finished = true;
                return;
            }
            std::string line = std::move(_lines.front());
            _lines.pop_front();
            std::string error;
            auto command = DriveCommand::Parse(line, error);
            if (!command) {
                // The verb as written names the answer, when there is one.
                std::string verb = line.substr(0, std::min(line.find(' '), size_t{64}));
                // A refused line takes no frame and no deadline. The 64-byte cut of the verb may
                // split a character, which DriveAnswer writes as a replacement character.
                _answer(DriveFailure(verb, error));
                continue;
            }
            // The deadline counts from here, so time spent on loading or on reaching the menu is
            // taken from the command's own allowance.
            _current = Running{*command, Clock::now() + cCommandSeconds, nullptr};
        }
        Running& run = *_current;
        std::optional<std::string> done;
        if (!run.poll) {
            // Handled before the readiness check, so quit is answered even while the game is still
            // loading. Lines queued after it are not carried out.
            if (run.command.verb == DriveCommand::Verb::Quit) {
                auto [errors, warnings] = _logged ? _logged() : std::pair<int, int>{0, 0};
                _answer(DriveAnswer("quit", true, {{"errors", errors}, {"warnings", warnings}}));
                _current.reset();
                _finished = true;
                return;
            }
            if (!_online && NeedsServer(run.command)) {
                done = DriveFailure(run.command.name, "this run plays offline: no game server was given (--backend)");
            } else if (Ready() && (!NeedsServer(run.command) || AtMenu())) {
                done = Begin(run.command, run.poll);
            }
        }
        // A Poll made just above is called in the same frame, which lets whoami answer at once.
        if (!done && run.poll) done = run.poll();
        // Checked after the poll, so an answer that is ready on the last frame wins over the
        // time-out. The text tells whether the command had begun.
        if (!done && Clock::now() > run.deadline)
            done = DriveFailure(run.command.name, run.poll ? "timed out" : "timed out before the game was online and loaded");
        if (!done) return;  // carried on next frame
        // The answer goes out before the reset, which destroys the Poll with its state and leaves
        // `run` dangling.
        _answer(*done);
        _current.reset();
    }
}

std::optional<std::string> DriveSession::Begin(const DriveCommand& c, Poll& poll) {
    using Verb = DriveCommand::Verb;
    switch (c.verb) {
        case Verb::Whoami: poll = Whoami(c); break;
        case Verb::Rename: poll = Rename(c); break;
        case Verb::AddFriend: poll = AddFriend(c); break;
        case Verb::Accept: poll = Accept(c); break;
        case Verb::Chat: poll = Chat(c); break;
        case Verb::OpenProfile: poll = OpenProfile(c); break;
        case Verb::Wait: poll = Wait(c); break;
        case Verb::CreateClan: poll = CreateClan(c); break;
        case Verb::JoinClan: poll = JoinClan(c); break;
        case Verb::OpenClans: poll = OpenClans(c); break;
        case Verb::Quit: break;
    }
    // An empty Poll would leave the command waiting for its deadline, so it is failed at once.
    // Quit does not come this way, as Update answers it itself.
    if (!poll) return DriveFailure(c.name, "not carried out");
    return std::nullopt;
}

DriveSession::Poll DriveSession::Whoami(const DriveCommand& c) {
    return [c] {
        // The name is empty while the local profile is missing; the command still succeeds.
        auto own = OwnProfile();
        return std::optional<std::string>(DriveAnswer(c.name, true, {{"id", Pellow::ClientPlayerInfo::MasterPlayerID()},
                                                                     {"titleId", Pellow::ClientPlayerInfo::TitlePlayerID()},
                                                                     {"name", own ? own->DisplayName() : std::string()}}));
    };
}

// The change-name popup, as the profile popup's edit button opens it: the name typed, then OK.
DriveSession::Poll DriveSession::Rename(const DriveCommand& c) {
    auto* stack = Stack();
    auto* popup = stack ? stack->GetViewModelAndPushToTop<Pellow::ChangeNameViewModel>() : nullptr;
    if (!popup || !popup->NameInputField() || !popup->ConfirmButton())
        return [c] { return std::optional<std::string>(DriveFailure(c.name, "no change-name popup")); };
    popup->Show();
    // Made before the button is pressed, so that a popup shown during the press is already counted
    // as new.
    auto watch = std::make_shared<PopupWatch>();
    popup->NameInputField()->SetText(c.text);
    // The button's state after typing is the game's own check of the name. A refusal hides the
    // popup and answers without anything having been sent.
    if (!popup->ConfirmButton()->IsInteractable()) {
        popup->Hide();
        return [c] { return std::optional<std::string>(DriveFailure(c.name, "the name cannot be confirmed (its length)")); };
    }
    popup->ConfirmButton()->Press();
    vb::Ref<Pellow::ChangeNameViewModel> shown(popup);
    return [c, watch, shown]() -> std::optional<std::string> {
        auto message = watch->Take();
        if (!message) return std::nullopt;
        // Success is told from failure by the popup's title, compared with the text in the current
        // language. The name answered is read back from the profile, not taken from the command.
        if (message->title == vb::Localization::Get("name-change-success-title")) {
            auto own = OwnProfile();
            return DriveAnswer(c.name, true, {{"name", own ? own->DisplayName() : std::string()}});
        }
        if (shown) shown->Hide();
        return DriveFailure(c.name, message->body);
    };
}

// The add-by-id popup, as the friends list's invite popup opens it: the id typed, then submit.
DriveSession::Poll DriveSession::AddFriend(const DriveCommand& c) {
    auto* stack = Stack();
    auto* popup = stack ? stack->GetViewModelAndPushToTop<Pellow::AddFriendByIDPopup>() : nullptr;
    if (!popup || !popup->PlayerIDInput() || !popup->SubmitButton())
        return [c] { return std::optional<std::string>(DriveFailure(c.name, "no add-friend popup")); };
    popup->Show();
    // As in Rename, the watch comes before the press and the popup's title decides. Here the id in
    // the answer is the one the script gave.
    auto watch = std::make_shared<PopupWatch>();
    popup->PlayerIDInput()->SetText(c.id);
    if (!popup->SubmitButton()->IsInteractable()) {
        popup->Hide();
        return [c] { return std::optional<std::string>(DriveFailure(c.name, "the id cannot be submitted (too short)")); };
    }
    popup->SubmitButton()->Press();
    vb::Ref<Pellow::AddFriendByIDPopup> shown(popup);
    return [c, watch, shown]() -> std::optional<std::string> {
        auto message = watch->Take();
        if (!message) return std::nullopt;
        if (message->title == vb::Localization::Get("success")) return DriveAnswer(c.name, true, {{"id", c.id}});
        if (shown) shown->Hide();
        return DriveFailure(c.name, message->body);
    };
}

// The invite's row in the friends list, and its accept button.
DriveSession::Poll DriveSession::Accept(const DriveCommand& c) {
    struct State {
        bool pressed = false;
        PopupWatch watch;
    };
    auto state = std::make_shared<State>();
    OpenFriendsList();
    return [c, state]() -> std::optional<std::string> {
        auto* profiles = Profiles();
        if (!profiles) return DriveFailure(c.name, "no profile service");
        if (!state->pressed) {
            auto* row = RowOf(c.id);
            if (!row) return std::nullopt;  // the list lays its rows out over the next frames
            // The row may belong to someone who is already a friend; without this check the accept
            // would be pressed on a row that holds no invite.
            if (row->CurrentMode() != Pellow::ProfileButtonWidget::Mode::Invite || !row->InteractionArea())
                return DriveFailure(c.name, "the player's row holds no invite");
            // A fresh watch drops popups that came up while the row was awaited; they would
            // otherwise be taken for a refusal of this invite.
            state->watch = PopupWatch();
            row->InteractionArea()->OnAcceptFriendInvite();
            state->pressed = true;
            return std::nullopt;
        }
        // After the press a popup of whatever title counts as a failure. Success shows none and is
        // read from the friends list below.
        if (auto message = state->watch.Take()) return DriveFailure(c.name, message->title + ": " + message->body);
        if (UI() && UI()->SpinnerShown()) return std::nullopt;
        // The friends are keyed by title id while the script names players by master id, so the
        // profiles are searched one by one. Until the player appears the command waits, up to its
        // deadline.
        for (auto& [titleId, profile] : profiles->ClientPlayerFriends().Friends())
            if (profile && profile->MasterPlayerID() == c.id)
                return DriveAnswer(c.name, true, {{"id", c.id}, {"name", profile->DisplayName()}});
        return std::nullopt;
    };
}

// The friend's row opens the chat in the friends tab; a text is typed into the chat's bar and sent,
// and the answer waits for it to come back on the channel.
DriveSession::Poll DriveSession::Chat(const DriveCommand& c) {
    struct State {
        int phase = 0;  // 0 find the row, 1 wait for the history, 2 wait for the sent text
        size_t rowsBefore = 0;
        vb::Ref<Pellow::FriendChatViewModel> chat;
    };
    auto state = std::make_shared<State>();
    auto* tab = OpenFriendsList();
    vb::Ref<Pellow::FriendsTabViewModel> tabRef(tab);
    return [c, state, tabRef]() -> std::optional<std::string> {
        // The screens are held through references and tested on each call, since frames pass
        // between calls and a screen may be gone by then.
        if (!tabRef) return DriveFailure(c.name, "no friends tab");
        if (state->phase == 0) {
            auto* row = RowOf(c.id);
            if (!row) return std::nullopt;
            // An invite's row is refused here: pressing a row opens a chat when it is in message
            // mode.
            if (row->CurrentMode() != Pellow::ProfileButtonWidget::Mode::Message) return DriveFailure(c.name, "the player is not a friend");
            row->OnPressed();
            state->chat = tabRef->FriendChat();
            if (!state->chat || !state->chat->Scroller()) return DriveFailure(c.name, "no friend chat screen");
            state->phase = 1;
            return std::nullopt;
        }
        if (!state->chat) return DriveFailure(c.name, "the chat closed");
        Pellow::ChatScroller& scroller = *state->chat->Scroller();
        if (state->phase == 1) {
            if (scroller.LoadFailedArea() && scroller.LoadFailedArea()->activeSelf())
                return DriveFailure(c.name, "the chat's history did not load");
            // Neither reading nor sending goes on until the scroller listens to the channel; a
            // text sent earlier could come back unnoticed.
            if (!scroller.Listening()) return std::nullopt;
            if (!c.text.empty()) {
                auto* input = state->chat->InputArea();
                if (!input || !input->HiddenInputField() || !input->MessageButton() || !input->MessageButton()->activeSelf())
                    return DriveFailure(c.name, "the chat has no message button (text messages are off)");
                input->OnMessagePressed();
                input->HiddenInputField()->SetText(c.text);
                // Counted before the send, so that the new row lies at or past this index even if
                // it is added during the call. With 12 rows here, the search starts at row 12.
                state->rowsBefore = scroller.Rows().size();
                input->SendMessage();
                state->phase = 2;
                return std::nullopt;
            }
            // With no text to send, the echo check is passed over and the answer follows in this
            // same call.
            state->phase = 3;
        }
        if (state->phase == 2) {
            bool back = false;
            for (size_t i = state->rowsBefore; i < scroller.Rows().size(); ++i)
                back = back || (scroller.Rows()[i]->Sender() == Pellow::ClientPlayerInfo::TitlePlayerID());
            if (!back) return std::nullopt;
        }
        std::string source;
        int badge = SocialBadge(source);
        // `messages` lists the text rows the scroller holds, `shown` the bubbles found on screen,
        // so the two can differ in length.
        return DriveAnswer(c.name, true,
                           {{"id", c.id},
                            {"channel", scroller.ChannelID()},
                            {"messages", RowTexts(scroller)},
                            {"shown", BubbleTexts(scroller.gameObject())},
                            {"badge", badge},
                            {"badgeSource", source}});
    };
}

// The player's row's profile button opens the profile popup; the answer reads what it shows.
DriveSession::Poll DriveSession::OpenProfile(const DriveCommand& c) {
    // Shared rather than captured by value, so that copies of the Poll agree on whether the button
    // was pressed. The press must happen once, or the popup would be asked for anew each frame.
    auto pressed = std::make_shared<bool>(false);
    OpenFriendsList();
    return [c, pressed]() -> std::optional<std::string> {
        if (!*pressed) {
            auto* row = RowOf(c.id);
            if (!row) return std::nullopt;
            row->OnProfilePressed();
            *pressed = true;
        }
        auto* stack = Stack();
        auto* popup = stack ? stack->GetViewModel<Pellow::ProfileViewModel>() : nullptr;
        if (!popup) return DriveFailure(c.name, "no profile popup");
        // The popup may still be closed or hold another player's profile, so the answer waits
        // until the one shown has the id asked for.
        if (!popup->ProfileOpen() || !popup->Shown() || popup->Shown()->MasterPlayerID() != c.id) return std::nullopt;
        auto* controller = popup->Controller();
        if (!controller) return DriveFailure(c.name, "the profile popup has no texts");
        auto text = [](vb::Text* t) { return t ? t->text() : std::string(); };
        return DriveAnswer(c.name, true, {{"id", text(controller->PlayerID())},
                                          {"name", text(controller->UsernameText())},
                                          {"style", vb::EnumToString(controller->ProfileStyle())}});
    };
}

DriveSession::Poll DriveSession::Wait(const DriveCommand& c) {
    using Event = DriveCommand::Event;
    const std::string kind = DriveCommand::EventName(c.event);
    switch (c.event) {
        case Event::Invite:
        case Event::Accepted:
        case Event::Chat: {
            const auto type = c.event == Event::Invite     ? Pellow::NotificationType::FriendInvite
                              : c.event == Event::Accepted ? Pellow::NotificationType::FriendAccepted
                                                           : Pellow::NotificationType::ChatMessage;
            // Toasts shown before the wait began count: the script cannot know when they come.
            return [this, c, kind, type]() -> std::optional<std::string> {
                auto* toasts = Service<Pellow::NotificationService>::Get();
                if (!toasts) return std::nullopt;
                // Counts the toasts of this type already reported, across commands. With 1 taken
                // and the list invite A, chat, invite B, a wait for an invite skips A, passes over
                // the chat, answers with B and leaves the count at 2.
                size_t& taken = _toastsTaken[static_cast<int>(type)];
                size_t seen = 0;
                for (const auto& item : toasts->shownSocial()) {
                    if (item.Type != type) continue;
                    if (seen++ < taken) continue;
                    // Changed through the reference, so the next wait for this type starts after
                    // this toast.
                    ++taken;
                    json fields = {{"kind", kind},
                                   {"from", item.SenderProfileModel.DisplayName},
                                   {"id", item.SenderProfileModel.MasterPlayerId}};
                    if (type == Pellow::NotificationType::ChatMessage) fields["text"] = item.Message;
                    return DriveAnswer(c.name, true, fields);
                }
                return std::nullopt;
            };
        }
        case Event::Badge:
            return [c, kind]() -> std::optional<std::string> {
                std::string source;
                int value = SocialBadge(source);
                // The badge must equal the count exactly, and it is read once a frame: a number
                // passed between two frames goes unseen. `wait badge 0` is met at once by a hidden
                // social badge.
                if (value != c.count) return std::nullopt;
                return DriveAnswer(c.name, true, {{"kind", kind}, {"value", value}, {"source", source}});
            };
        case Event::ClanNotice: return ClanNoticeWait(c);
    }
    // An event outside the cases gives an empty Poll, which Begin reports as not carried out.
    return nullptr;
}

}  // namespace Velbrook
