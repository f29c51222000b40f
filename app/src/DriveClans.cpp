// The driver's clan commands, through the social tab's clans sub-tab and its popups.
#include "app/src/DriveScreens.h"
#include "app/src/DriveSession.h"
#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/services/Service.h"
#include "online/backend/ProfileService.h"
#include "online/messaging/MessagingTypes.h"
#include "online/social/ClansService.h"
#include "online/social/PellowClan.h"
#include "ui/ViewStack.h"
#include "ui/chat/ChatScroller.h"
#include "ui/chat/ClanChatViewModel.h"
#include "ui/clans/ClanCellView.h"
#include "ui/clans/ClanCellViewData.h"
#include "ui/clans/ClanCreateViewModel.h"
#include "ui/clans/ClanScroller.h"
#include "ui/clans/ClanViewModel.h"
#include "ui/clans/ClansTabViewModel.h"
#include "ui/clans/FindClansViewModel.h"
#include "ui/widgets/NotificationService.h"

namespace Velbrook {

using nlohmann::json;
using Pellow::ServiceLocator::Service;
using namespace drive;

namespace {

// Null when there is no clans service or no current clan, so callers test the result before using
// it.
Pellow::PellowClanPtr LocalClan() {
    auto* clans = Service<Pellow::ClansService>::Get();
    return clans ? clans->CurrentClan() : nullptr;
}

// The fields shared by the answers about a clan; callers add inClan themselves.
json ClanFields(const Pellow::PellowClan& clan) {
    return {{"clan", clan.ClanName()}, {"clanId", clan.ClanID()}, {"members", clan.MemberCount()}};
}

// The find-clans screen once its suggestions have come (or failed): nothing while they load.
Pellow::FindClansViewModel* LoadedFindClans(Pellow::ClansTabViewModel* tab) {
    // Accepts a null tab, so the polls can pass ClansTab() straight in. They read a null result as
    // "not yet" and ask again.
    auto* find = tab ? tab->FindClans() : nullptr;
    if (!find || !find->gameObject()->activeInHierarchy()) return nullptr;
    if (find->LoadingSpinner() && find->LoadingSpinner()->activeSelf()) return nullptr;
    return find;
}

// The suggested clans' cells on screen.
std::vector<Pellow::ClanCellView*> ClanCells(Pellow::FindClansViewModel* find) {
    std::vector<Pellow::ClanCellView*> cells;
    // Cells without a clan are left out, so callers may use Clan() on each returned cell without
    // testing it.
    if (find && find->Scroller())
        for (auto* cell : find->Scroller()->gameObject()->GetComponentsInChildren<Pellow::ClanCellView>())
            if (cell->Clan()) cells.push_back(cell);
    return cells;
}

std::string TextOf(vb::Text* text) { return text ? text->text() : std::string(); }

// Null marks a message that is not a clan notice; ClanNoticeWait skips such rows without counting
// them.
const char* NoticeName(Pellow::MessageType type) {
    switch (type) {
        case Pellow::MessageType::JoinClan: return "join";
        case Pellow::MessageType::LeaveClan: return "leave";
        case Pellow::MessageType::ClanCreated: return "created";
        default: return nullptr;
    }
}

}  // namespace

// The clans sub-tab: the player's clan chat, or the suggested clans.
DriveSession::Poll DriveSession::OpenClans(const DriveCommand& c) {
    auto* tab = dynamic_cast<Pellow::ClansTabViewModel*>(OpenSocialTab(Pellow::SocialTabs::Clans));
    // The returned lambdas outlive this call, so they hold their own copy of the command. Here the
    // failure is simply the first poll's answer.
    if (!tab) return [c] { return std::optional<std::string>(DriveFailure(c.name, "no clans tab")); };
    return [c]() -> std::optional<std::string> {
        // An open clan chat decides the case: the player is in a clan, and the answer waits until
        // the chat's scroller is listening. Otherwise the suggestions are reported.
        if (auto* chat = OpenClanChat()) {
            if (!chat->Scroller() || !chat->Scroller()->Listening()) return std::nullopt;
            json fields = ClanFields(*chat->Clan());
            fields["inClan"] = true;
            return DriveAnswer(c.name, true, fields);
        }
        auto* find = LoadedFindClans(ClansTab());
        if (!find) return std::nullopt;
        json suggestions = json::array();
        // Takes the texts the cells display, so members is a label here, unlike the count from the
        // clan itself in ClanFields.
        for (auto* cell : ClanCells(find))
            suggestions.push_back({{"name", TextOf(cell->NameText())}, {"members", TextOf(cell->MemberCountText())}});
        return DriveAnswer(c.name, true, {{"inClan", false}, {"suggestions", suggestions}});
    };
}

// The find-clans screen's create button opens the form; its title and description are typed, then
// create. The answer waits for the clan to be the player's.
DriveSession::Poll DriveSession::CreateClan(const DriveCommand& c) {
    struct State {
        bool pressed = false;
        PopupWatch watch;
        size_t toasts = 0;
    };
    // Held by shared pointer so that progress carries over from poll to poll, even if the lambda
    // is copied.
    auto state = std::make_shared<State>();
    OpenSocialTab(Pellow::SocialTabs::Clans);
    return [c, state]() -> std::optional<std::string> {
        auto* toasts = Service<Pellow::NotificationService>::Get();
        // Runs until create has been pressed once; later polls skip it, so the form is never
        // submitted twice.
        if (!state->pressed) {
            if (OpenClanChat()) return DriveFailure(c.name, "the player is in a clan already");
            auto* find = LoadedFindClans(ClansTab());
            if (!find) return std::nullopt;
            find->OnCreateClanPressed();
            auto* stack = Stack();
            auto* form = stack ? stack->GetViewModel<Pellow::ClanCreateViewModel>() : nullptr;
            // The form must be showing in the same poll as the press that opens it; this is a
            // failure, not a reason to wait.
            if (!form || !form->Showing() || !form->TitleField() || !form->DescriptionField())
                return DriveFailure(c.name, "no clan creation form");
            form->TitleField()->SetText(c.clan);
            form->DescriptionField()->SetText(c.text);
            // The watch and the toast count are renewed just before create is pressed, so the
            // outcome is measured from that moment. With 2 toasts shown before, a third makes the
            // size 3, and its text becomes the failure.
            state->watch = PopupWatch();
            state->toasts = toasts ? toasts->shownTexts().size() : 0;
            form->OnCreateClanPressed();
            state->pressed = true;
            return std::nullopt;
        }
        // Refusals are looked for before success, so a popup or new toast ends the command even if
        // the clan has already appeared.
        if (auto message = state->watch.Take()) return DriveFailure(c.name, message->title + ": " + message->body);
        if (toasts && toasts->shownTexts().size() > state->toasts) return DriveFailure(c.name, toasts->shownTexts().back());
        auto clan = LocalClan();
        auto* stack = Stack();
        auto* form = stack ? stack->GetViewModel<Pellow::ClanCreateViewModel>() : nullptr;
        // Waits for both halves of success: the current clan has the requested name, and the form
        // has closed.
        if (!clan || clan->ClanName() != c.clan || (form && form->Showing())) return std::nullopt;
        json fields = ClanFields(*clan);
        fields["inClan"] = true;
        return DriveAnswer(c.name, true, fields);
    };
}

// The named clan's cell in the suggestions opens its card, whose join button joins it; the answer
// waits for the clans tab to show the clan's chat.
DriveSession::Poll DriveSession::JoinClan(const DriveCommand& c) {
    struct State {
        int phase = 0;  // 0 find the cell, 1 wait for the card, 2 wait for the chat
        PopupWatch watch;
        std::string clanId;
    };
    auto state = std::make_shared<State>();
    OpenSocialTab(Pellow::SocialTabs::Clans);
    return [c, state]() -> std::optional<std::string> {
        auto* stack = Stack();
        auto* card = stack ? stack->GetViewModel<Pellow::ClanViewModel>() : nullptr;
        // The phases only move forward. Pressing the cell sets phase 1 and falls through to the
        // card test in the same poll; pressing join returns first, so the chat is looked for from
        // the next poll on.
        if (state->phase == 0) {
            if (OpenClanChat()) return DriveFailure(c.name, "the player is in a clan already");
            auto* find = LoadedFindClans(ClansTab());
            if (!find) return std::nullopt;
            bool suggested = false;
            // Searches the scroller's data, not its cells, because a suggested clan may have no
            // cell yet. Only a name missing from the data is a failure. The name is in text here,
            // whereas CreateClan takes it from clan.
            for (auto& row : find->Scroller() ? find->Scroller()->Data() : std::vector<std::shared_ptr<Pellow::ClanCellViewData>>{})
                suggested = suggested || (row && row->PellowClan && row->PellowClan->ClanName() == c.text);
            if (!suggested) return DriveFailure(c.name, "no suggested clan of that name");
            for (auto* cell : ClanCells(find))
                if (cell->Clan()->ClanName() == c.text) {
                    // From here on the clan is followed by its id, so the card and the chat must
                    // belong to the very clan whose cell was pressed. If two cells share the name,
                    // the first is used.
                    state->clanId = cell->Clan()->ClanID();
                    cell->OnPressed();
                    state->phase = 1;
                    break;
                }
            if (state->phase == 0) return std::nullopt;  // the list lays its cells out over the next frames
        }
        if (state->phase == 1) {
            // A card showing another clan is not accepted, so join is pressed only on the one
            // asked for.
            if (!card || !card->Showing() || !card->Clan() || card->Clan()->ClanID() != state->clanId) return std::nullopt;
            state->watch = PopupWatch();
            card->OnJoinClan();
            state->phase = 2;
            return std::nullopt;
        }
        if (auto message = state->watch.Take()) return DriveFailure(c.name, message->title + ": " + message->body);
        auto* chat = OpenClanChat();
        if (!chat || chat->Clan()->ClanID() != state->clanId || !chat->Scroller() || !chat->Scroller()->Listening())
            return std::nullopt;
        json fields = ClanFields(*chat->Clan());
        // Tested against the clans service as well, so the answer reports whether it agrees with
        // the chat on screen.
        fields["inClan"] = LocalClan() && LocalClan()->ClanID() == state->clanId;
        return DriveAnswer(c.name, true, fields);
    };
}

// The next clan notice of the player's clan chat (opened when it is not), in the order they came.
DriveSession::Poll DriveSession::ClanNoticeWait(const DriveCommand& c) {
    if (!OpenClanChat()) OpenSocialTab(Pellow::SocialTabs::Clans);
    // Captures the session itself for its notice counters, so the session must outlive this poll.
    return [this, c]() -> std::optional<std::string> {
        auto* chat = OpenClanChat();
        if (!chat || !chat->Scroller() || !chat->Scroller()->Listening()) return std::nullopt;
        const Pellow::ChatScroller& scroller = *chat->Scroller();
        // A reference to the session's counter for this channel, so notices already answered stay
        // taken across commands and each channel is counted separately.
        size_t& taken = _clanNoticesTaken[scroller.ChannelID()];
        size_t seen = 0;
        for (auto& row : scroller.Rows()) {
            const char* type = row ? NoticeName(row->MessageType) : nullptr;
            // seen counts notices only, as a row without a type skips the increment. With taken at
            // 2 and the notices join, leave, created, the first two are passed over and created is
            // answered; taken becomes 3, so the next command waits for a fourth.
            if (!type || seen++ < taken) continue;
            ++taken;
            return DriveAnswer(c.name, true,
                               {{"kind", DriveCommand::EventName(c.event)},
                                {"type", type},
                                {"sender", row->Sender()},
                                {"clan", chat->Clan()->ClanName()},
                                {"shown", NoticeTexts(scroller.gameObject())}});
        }
        return std::nullopt;
    };
}

}  // namespace Velbrook
