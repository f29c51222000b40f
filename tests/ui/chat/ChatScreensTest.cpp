/*
 * Drives the friend and clan chat screens the way a player would and checks the result on three
 * sides: the screen's own state, the messages that reached the in-memory broker, and the seen
 * counts. SetUp signs in a local player, allows text and emotes, loads the main menu's screens and
 * connects messaging; most tests then call OpenFriendChat and work the input bar with presses, key
 * events and typed text. Lists, covers and lifts move over time, so checks follow stepped seconds.
 * Pixel checks come last in their tests, since they are skipped where OpenGL is not available.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/navigation/AndroidNavigation.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/time/TimeService.h"
#include "foundation/titledata/PellowTitleData.h"
#include "foundation/titledata/TitleDataService.h"
#include "gameflow/GameController.h"
#include "hosted/FakeMessagingBroker.h"
#include "online/backend/ProfileService.h"
#include "online/messaging/MessagingService.h"
#include "online/messaging/SharedMessagingUtils.h"
#include "online/social/SeenService.h"
#include "tests/support/UiShots.h"
#include "tests/ui/MenuScreensFixture.h"
#include "ui/UISounds.h"
#include "ui/chat/ChatInputArea.h"
#include "ui/chat/ChatRowArt.h"
#include "ui/chat/ChatRows.h"
#include "ui/chat/ChatScroller.h"
#include "ui/chat/ClanChatViewModel.h"
#include "ui/chat/EmoteButton.h"
#include "ui/chat/EmotesSelectPanel.h"
#include "ui/chat/FriendChatViewModel.h"
#include "ui/chat/HideChatMenu.h"
#include "engine/ui/RecycledList.h"

namespace Pellow::test {
namespace {

// Every player has two ids. The master id names the broker connection and goes into the friend
// channel's id, while the title id is what a message carries as its player and what the profile
// lookup is asked for.
constexpr const char* kLocalMaster = "B000000000000002";
constexpr const char* kLocalTitle = "TB00000000000002";
constexpr const char* kFriendMaster = "A000000000000001";
constexpr const char* kFriendTitle = "TA00000000000001";

// Builds a text message as it travels on a channel: the text is encoded, so tests that read a sent
// payload have to decode it before comparing.
nlohmann::json ChatOf(const std::string& titleId, const std::string& text) {
    return {{"messagetype", "1"}, {"playerid", titleId}, {"msg", SharedMessagingUtils::EncodeMessage(text)}};
}

// Draws an avatar for every player and the clan's badge, and remembers whom it drew.
struct RecordingArt : ChatRowArt {
    std::vector<std::string> avatars;
    int badges = 0;
    // Returning true tells the caller that the slot was drawn in, and the slot is then shown.
    // Nothing is really drawn, so the counts measure requests alone.
    bool ShowAvatar(vb::GameObject*, const SenderProfile& profile) override {
        avatars.push_back(profile.DisplayName);
        return true;
    }
    bool ShowClanBadge(vb::GameObject*) override {
        ++badges;
        return true;
    }
};

// The main menu's scene in the root stack, as the game loads it, with messaging on an in-memory
// broker: the local player and the friend Ada, and a clan channel.
class ChatScreensTest : public MenuScreensFixture {
protected:
    // The order matters: ids and feature switches are in place before the services and screens
    // start, and the profile lookup is set before the connection can deliver a message. The
    // channels are refreshed last, when both the clan's channel id and the connection are known.
    void SetUp() override {
        MenuScreensFixture::SetUp();
        TimeService::UseRealTime();  // the broker stamps real times
        ClientPlayerInfo::SetPlayerIDsFromRemote(std::string(kLocalMaster), std::string(kLocalTitle));
        // Edits a copy of the current title data and publishes the copy, so the object other code
        // may still hold is left unchanged.
        auto data = std::make_shared<PellowTitleData>(TitleDataService::PellowTitleData());
        data->Features.MessagingFeatures.AllowTextMessaging = true;
        data->Features.MessagingFeatures.AllowEmotes = true;
        TitleDataService::SetPellowTitleData(data);
        vb::GameObject* services = vb::GameObject::Create("MessagingServices");
        profile = services->AddComponent<ProfileService>();
        profile->Init();
        seen = services->AddComponent<SeenService>();
        messaging = services->AddComponent<MessagingService>();
        profile->ClientPlayerFriends().SetFriends(
            {{kFriendTitle, {kFriendMaster, kFriendTitle, "Ada", FriendRecord::Status::Friend}}});
        // Answers at once, inside the call, so no test has to wait for names. Any title id other
        // than the friend's becomes "Bea".
        messaging->SetProfileLookup([](const std::string& title, std::function<void(const SenderProfile&)> done) {
            done({title, {}, title == kFriendTitle ? "Ada" : "Bea"});
        });
        navigation = vb::GameObject::Create("Navigation")->AddComponent<AndroidNavigation>();
        ASSERT_TRUE(StackScreensOf("UIMainMenu"));
        friendChat = stack->GetViewModel<FriendChatViewModel>();
        clanChat = stack->GetViewModel<ClanChatViewModel>();
        ASSERT_NE(friendChat, nullptr) << "the friend chat is a screen of the main menu's scene";
        ASSERT_NE(clanChat, nullptr) << "the clan chat is a screen of the main menu's scene";
        vb::Engine::StepFrames(2);
        messaging->SetClanChannelID(std::string("clanchat-K1"));
        messaging->ConnectToPubnub(broker->Connect(kLocalMaster));
        messaging->RefreshChannels();
        vb::Engine::Step();
    }
    // The row art, title data and player ids are static state that would leak into the next test,
    // so they are put back before the base fixture takes the screens down.
    void TearDown() override {
        ChatRowArt::Use(nullptr);
        TitleDataService::SetPellowTitleData(nullptr);
        ClientPlayerInfo::SetPlayerIDsFromRemote(std::string(ClientPlayerInfo::cOfflineMasterPlayerID),
                                                 std::string(ClientPlayerInfo::cOfflineTitlePlayerID));
        MenuScreensFixture::TearDown();
    }

    // The id is computed from the two master ids by the same helper the game uses, so a message
    // published here lands on the channel the screen opens.
    std::string FriendChannel() const { return SharedMessagingUtils::GetFriendChannelID(kLocalMaster, kFriendMaster); }

    // What the friends tab does with a friend's row: every screen hidden, the chat on top and shown,
    // with a way back.
    void OpenFriendChat() {
        stack->HideAll();
        FriendChatViewModel* chat = stack->GetViewModelAndPushToTop<FriendChatViewModel>();
        ASSERT_EQ(chat, friendChat);
        // The callback merely counts. Going back therefore does not hide the chat in these tests,
        // and a test that wants it hidden calls Hide itself.
        chat->Show(FriendChannel(), {kFriendTitle, kFriendMaster, "Ada"}, [this] { ++backs; });
        Seconds(0.6f);  // history answered, the cover faded
    }
    ChatInputArea* Bar() const { return friendChat->InputArea(); }
    // The height of the list within its parent. A lift for the keyboard or the emote panel shows
    // as a larger value, and the resting value is the one to compare with afterwards.
    float ListY() const { return friendChat->Scroller()->GetComponent<vb::RectTransform>()->anchoredPosition().y; }

    // Presses and releases a key in two separate frames. With both in one frame, the press and the
    // release could not be told apart by code that looks at the state once a frame.
    static void Key(vb::KeyCode key) {
        vb::InputEvent down;
        down.type = vb::InputEvent::Type::KeyDown;
        down.key = key;
        vb::Input::QueueEvent(down);
        vb::Engine::Step();
        vb::InputEvent up = down;
        up.type = vb::InputEvent::Type::KeyUp;
        vb::Input::QueueEvent(up);
        vb::Engine::Step();
    }
    // Sends the whole string as one text event, which matters to the length test: a pasted or
    // composed piece arrives together, not character by character.
    static void Type(const std::string& text) {
        vb::InputEvent typed;
        typed.type = vb::InputEvent::Type::Text;
        typed.text = text;
        vb::Input::QueueEvent(typed);
        vb::Engine::Step();
    }
    // The colour of a point given in the frame's pixels (y up).
    static vb::Color Probe(const std::vector<uint8_t>& pixels, int w, int h, vb::Vector2 px) {
        // Turns frame pixels into the 1080 by 1920 units the helper takes. On a screen 540 wide, x
        // = 270 becomes 270 * 1080 / 540 = 540, the middle in both.
        return vb::test::PixelAtPhoneUnits(pixels, w, h, px.x * 1080.0f / vb::Screen::width(), px.y * 1920.0f / vb::Screen::height());
    }
    // Counts the bubbles of one side that are visible. Each cell holds both an own and an other
    // bubble, so the check is on the bubble's activity in the hierarchy, not on the cell's.
    int ActiveBubbles(bool own) const {
        int n = 0;
        vb::RecycledList* list = friendChat->Scroller()->List();
        for (int c = 0; c < list->cellCount(); ++c)
            if (auto* view = list->Cell(c)->GetComponent<ChatCellView>())
                if ((own ? view->OwnBubble() : view->OtherBubble())->gameObject()->activeInHierarchy()) ++n;
        return n;
    }

    // Created with the fixture object, of which the framework makes a new one for every test, so
    // the counts of publish calls start from zero each time.
    std::shared_ptr<vb::hosted::FakeMessagingBroker> broker = vb::hosted::FakeMessagingBroker::Create();
    ProfileService* profile = nullptr;
    SeenService* seen = nullptr;
    MessagingService* messaging = nullptr;
    AndroidNavigation* navigation = nullptr;
    FriendChatViewModel* friendChat = nullptr;
    ClanChatViewModel* clanChat = nullptr;
    int backs = 0;
};

TEST_F(ChatScreensTest, TheFriendChatOpensFromTheMainMenusStackOnItsHistoryAndRendersAtBothSizes) {
    broker->PublishAs(kFriendMaster, FriendChannel(), ChatOf(kFriendTitle, "Did you see that triple flip? <b>not bold</b>"));
    broker->PublishAs(kLocalMaster, FriendChannel(), ChatOf(kLocalTitle, "Yes! Landed the dunk on the first try."));
    broker->PublishAs(kFriendMaster, FriendChannel(),
                      ChatOf(kFriendTitle, "The harbour's third hoop took me twenty goes, the cart keeps throwing me off"));
    broker->PublishAs(kFriendMaster, FriendChannel(), ChatOf(kFriendTitle, "Race you on the quarry tonight?"));
    vb::Engine::Step();
    // Four messages were published but three are unseen: the local player's own message does not
    // count.
    ASSERT_EQ(seen->GetUnseenCountForType(SeenType::FriendsChat), 3);
    OpenFriendChat();
    EXPECT_TRUE(friendChat->gameObject()->activeSelf());
    EXPECT_EQ(friendChat->NameText()->text(), "Ada");
    EXPECT_EQ(friendChat->Scroller()->Rows().size(), 4u);
    EXPECT_EQ(seen->GetUnseenCountForType(SeenType::FriendsChat), 0) << "opening the chat marks it seen";
    EXPECT_FALSE(friendChat->Scroller()->LoadingOverlay()->activeSelf());
    EXPECT_TRUE(Bar()->MessageButton()->activeSelf());
    // The title data allows emotes here, so the button is hidden because of the screen and not
    // because of a switch. ShowEmoteButton is what brings it up in the other tests.
    EXPECT_FALSE(Bar()->EmotesButton()->activeSelf()) << "the chat screens offer the message button alone";
    EXPECT_FALSE(Bar()->BattleButton()->activeSelf());
    EXPECT_TRUE(friendChat->AvatarDisplay()->activeSelf()) << "the friend's avatar shows in the header";
    // One message is the local player's and three are Ada's, which matches the four rows. A row
    // drawn on the wrong side would shift both numbers.
    EXPECT_EQ(ActiveBubbles(true), 1);
    EXPECT_EQ(ActiveBubbles(false), 3);
    Seconds(11.0f);  // the three messages' toasts have come and gone

    for (auto [w, h] : vb::test::kShotSizes) {
        if (!vb::test::OpenGLRenderer(w, h)) GTEST_SKIP() << "no OpenGL (run with SDL_VIDEODRIVER=offscreen)";
        // The renderer has just been opened at a new size, so the canvases are laid out first and
        // the list is shown again on top of that. The later probes read rectangles from this
        // layout.
        vb::Canvas::ForceUpdateCanvases();
        friendChat->Scroller()->Show(FriendChannel());
        Seconds(0.6f);
        std::vector<uint8_t> pixels;
        std::string size = std::to_string(w) + "x" + std::to_string(h);
        std::printf("screenshot %s\n", vb::test::CaptureCanvases("friend_chat_screen_" + size + ".png", pixels).c_str());
        // The message button's green in the bar, and the header's panel over the list.
        vb::Rect button = Bar()->MessageButton()->GetComponent<vb::RectTransform>()->worldRect();
        // Probes towards the button's upper right corner, away from what is drawn in the middle.
        // For a button 200 wide the point is 90 right of the centre, 10 inside the edge.
        vb::Color green = Probe(pixels, w, h, {button.center().x + 0.45f * button.width, button.center().y + 0.35f * button.height});
        EXPECT_GT(green.g, 0.6f) << size;
        EXPECT_LT(green.r, 0.4f) << size;
        vb::Rect header = vb::GameObject::FindWithTag(AndroidNavigation::cCloseTag)->transform()->parent()->GetComponent<vb::RectTransform>()->worldRect();
        // The point lies a tenth of the header's height below its top edge, clear of the name and
        // avatar. The expected blue is 0x53 / 255, about 0.325, so 0.275 to 0.375 passes.
        vb::Color panel = Probe(pixels, w, h, {header.center().x, header.center().y + 0.4f * header.height});
        EXPECT_NEAR(panel.b, 0x53 / 255.0f, 0.05f) << size;

        // Typing: the line over the bar; the emote panel lifts the list.
        Bar()->OnMessagePressed();
        Seconds(0.5f);
        Bar()->OnEmotePressed();
        Seconds(0.6f);
        std::printf("screenshot %s\n", vb::test::CaptureCanvases("friend_chat_typing_emotes_" + size + ".png", pixels).c_str());
        // Closes the panel and lowers the keyboard again, so the next size starts from a resting
        // list and not from a lifted one.
        Bar()->OnEmotePressed();
        Bar()->LowerKeyboard();
        Seconds(0.5f);
        vb::Renderer::Shutdown();
    }
}

TEST_F(ChatScreensTest, TheClanChatOpensOnTheClanChannelWithItsNotices) {
    broker->PublishAs("server", "clanchat-K1", {{"messagetype", "5"}, {"playerid", kFriendTitle}});
    broker->PublishAs("server", "clanchat-K1", {{"messagetype", "3"}, {"playerid", kFriendTitle}});
    broker->PublishAs(kFriendMaster, "clanchat-K1", ChatOf(kFriendTitle, "Welcome to the team"));
    vb::Engine::Step();
    // The art has to be in use before the chat is shown, because the rows ask for avatars and
    // badges while they are being filled.
    auto art = std::make_shared<RecordingArt>();
    ChatRowArt::Use(art);
    stack->HideAll();
    stack->GetViewModelAndPushToTop<ClanChatViewModel>()->Show("clanchat-K1");
    Seconds(0.6f);
    ASSERT_EQ(clanChat->Scroller()->Rows().size(), 3u);
    EXPECT_EQ(art->badges, 1) << "the creation notice asks for the clan's badge";
    // The join notice and the bubble ask for Ada's avatar; the creation notice for none.
    EXPECT_EQ(std::count(art->avatars.begin(), art->avatars.end(), "Ada"), 2);
    // The cells are searched because which cell holds the creation notice is up to the recycled
    // list. One visible badge inside a visible notice is enough.
    bool badgeShown = false;
    vb::RecycledList* list = clanChat->Scroller()->List();
    for (int c = 0; c < list->cellCount(); ++c)
        if (auto* view = list->Cell(c)->GetComponent<ChatCellView>())
            if (view->ClanNotice()->gameObject()->activeSelf() && view->ClanNotice()->ClanBadge()->activeSelf()) badgeShown = true;
    EXPECT_TRUE(badgeShown) << "a slot the art drew in is shown";
    Seconds(4.0f);  // the message's toast has gone

    if (!vb::test::OpenGLRenderer(540, 960)) GTEST_SKIP() << "no OpenGL (run with SDL_VIDEODRIVER=offscreen)";
    vb::Canvas::ForceUpdateCanvases();
    clanChat->Scroller()->Show("clanchat-K1");
    Seconds(0.6f);
    std::vector<uint8_t> pixels;
    std::printf("screenshot %s\n", vb::test::CaptureCanvases("clan_chat_screen_540x960.png", pixels).c_str());
    vb::Renderer::Shutdown();
}

// Walks through every way of ending a line in one chat. The broker's publish count adds up over
// the whole test, so it must reach 1 with the first Return and stay there through the empty line,
// the tap elsewhere and the Escape.
TEST_F(ChatScreensTest, ReturnSendsEscapeStopsTypingWithoutSendingAndASecondEscapeLeavesTheChat) {
    OpenFriendChat();
    Bar()->MessageButton()->GetComponent<vb::Button>()->Press();
    EXPECT_EQ(UISounds::Count("MessageButton"), 1);
    EXPECT_TRUE(Bar()->TypingLine()->activeSelf());
    EXPECT_TRUE(Bar()->HiddenInputField()->isFocused());
    Type("  see you at the gym  ");
    Key(vb::KeyCode::Return);
    auto sent = broker->CallsOf("publish");
    ASSERT_EQ(sent.size(), 1u);
    // The spaces typed around the text are gone from the message that was sent, while those
    // between the words remain.
    EXPECT_EQ(SharedMessagingUtils::DecodeMessage(sent[0].Payload["msg"].get<std::string>()), "see you at the gym");
    EXPECT_EQ(Bar()->HiddenInputField()->text(), "");
    EXPECT_FALSE(Bar()->KeyboardRaised());
    EXPECT_FALSE(Bar()->TypingLine()->activeSelf());

    // Return on an empty line sends nothing, and the list goes back down all the same.
    const float down = ListY();
    Bar()->OnMessagePressed();
    Key(vb::KeyCode::Return);
    EXPECT_EQ(broker->CallsOf("publish").size(), 1u);
    EXPECT_FALSE(Bar()->KeyboardRaised());
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(ListY(), down);

    // A tap elsewhere stops typing and sends nothing.
    Bar()->OnMessagePressed();
    Type("half a thought");
    // Clearing the selection is what a tap outside the field does to it. The step afterwards gives
    // the input bar a frame to notice the lost focus.
    vb::EventSystem::current().SetSelectedGameObject(nullptr);
    vb::Engine::Step();
    EXPECT_FALSE(Bar()->KeyboardRaised());
    EXPECT_FALSE(Bar()->TypingLine()->activeSelf());
    EXPECT_EQ(broker->CallsOf("publish").size(), 1u);

    // Empties the field first, so that the abandoned "half a thought" cannot become part of the
    // next line.
    Bar()->HiddenInputField()->SetText("");
    Bar()->OnMessagePressed();
    Type("not this");
    Key(vb::KeyCode::Escape);
    EXPECT_EQ(broker->CallsOf("publish").size(), 1u) << "Escape cancels";
    EXPECT_FALSE(Bar()->KeyboardRaised());
    EXPECT_FALSE(Bar()->HiddenInputField()->isFocused());
    // Both the input bar and the back navigation react to Escape. While the player types, the key
    // must be used up by the bar, or one press would both cancel the line and leave the chat.
    EXPECT_EQ(backs, 0) << "the first Escape only stops typing";
    Key(vb::KeyCode::Escape);
    EXPECT_EQ(backs, 1) << "the next one is the chat's back";
}

// The limit counts UTF-16 units, and the basketball takes two. 199 + 2 = 201 is over 200, so the
// whole emoji is refused and one place stays free, which the "b" of "bc" then fills.
TEST_F(ChatScreensTest, TheLineTakesAtMostTwoHundredUnitsAndNoHalfOfAnEmoji) {
    OpenFriendChat();
    Bar()->OnMessagePressed();
    Type(std::string(199, 'a'));
    Type("🏀");  // two units: one too many
    EXPECT_EQ(Bar()->HiddenInputField()->text(), std::string(199, 'a'));
    Type("bc");
    EXPECT_EQ(Bar()->HiddenInputField()->text(), std::string(199, 'a') + "b");
    // Setting the text directly obeys the same limit: 198 + 2 + 2 = 202, so the first ball fits
    // exactly and the second is dropped whole.
    Bar()->HiddenInputField()->SetText(std::string(198, 'a') + "🏀🏀");
    EXPECT_EQ(Bar()->HiddenInputField()->text(), std::string(198, 'a') + "🏀");
    Bar()->SendMessage();
    auto sent = broker->CallsOf("publish");
    ASSERT_EQ(sent.size(), 1u);
    // The decoded text is measured in UTF-16 units again. In UTF-8 the same line has 198 + 4 = 202
    // bytes, so a byte count would give the wrong answer.
    EXPECT_EQ(SharedMessagingUtils::Utf16Length(SharedMessagingUtils::DecodeMessage(sent[0].Payload["msg"].get<std::string>())), 200u);
}

TEST_F(ChatScreensTest, TheEmotePanelLiftsTheListAboveItAndPutsItBackWithItsTwoSounds) {
    OpenFriendChat();
    // The friend chat opens with this button hidden even when emotes are allowed, so it is asked
    // for here. The title data set in SetUp lets it appear.
    Bar()->ShowEmoteButton(nullptr);
    ASSERT_TRUE(Bar()->EmotesButton()->activeSelf());
    EmotesSelectPanel* panel = Bar()->EmotePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsShown()) << "the panel starts closed";
    const float initial = ListY();
    // The second round shows that closing leaves nothing behind: the list must start from the same
    // height, and an error in the way back would add up.
    for (int round = 0; round < 2; ++round) {
        Bar()->EmotesButton()->GetComponent<vb::Button>()->Press();
        Seconds(0.4f);
        EXPECT_TRUE(panel->IsShown());
        // The list's rows clear the panel's top edge (25 units over it), within the list's limit.
        auto* rows = friendChat->Scroller()->GetComponent<vb::RectTransform>();
        // Corner 0 is the bottom left and corner 1 the top left. Both are converted to canvas
        // heights first, because the two rectangles have different parents and their own positions
        // cannot be compared.
        float rowsBottom = friendChat->Scroller()->CanvasHeightOf(rows->GetWorldCorners()[0]);
        float panelTop = friendChat->Scroller()->CanvasHeightOf(panel->GetComponent<vb::RectTransform>()->GetWorldCorners()[1]);
        EXPECT_GT(ListY(), initial);
        EXPECT_NEAR(rowsBottom, panelTop + 25.0f, 1.0f);
        Bar()->EmotesButton()->GetComponent<vb::Button>()->Press();
        Seconds(0.4f);
        EXPECT_FALSE(panel->IsShown());
        EXPECT_FLOAT_EQ(ListY(), initial);
    }
    // Opening plays the sound at 1.1 and closing at 0.85, so two rounds give four entries. This is
    // checked before the panel is opened once more below, which would add to the record.
    EXPECT_EQ(UISounds::Pitches("GenericTwoTone"), (std::vector<float> {1.1f, 0.85f, 1.1f, 0.85f}));
    // Picking an emote does nothing yet: no message goes out and the panel stays.
    Bar()->OnEmotePressed();
    panel->EmoteButtons().at(0)->GetComponent<vb::Button>()->Press();
    EXPECT_TRUE(panel->IsShown());
    EXPECT_TRUE(broker->CallsOf("publish").empty());
}

TEST_F(ChatScreensTest, EachButtonShowsOnlyWhenTheTitleDataAllowsIt) {
    struct Case {
        bool text, emotes, pvp;
    };
    // The cases run in one fixture, so each one also has to undo what the case before it showed.
    // After the second case, for example, the third must hide the message and battle buttons and
    // show the emotes.
    for (Case c : {Case {false, false, false}, Case {true, false, true}, Case {false, true, false}}) {
        auto data = std::make_shared<PellowTitleData>(TitleDataService::PellowTitleData());
        data->Features.MessagingFeatures.AllowTextMessaging = c.text;
        data->Features.MessagingFeatures.AllowEmotes = c.emotes;
        data->Features.MultiplayerFeatures.AllowPVP = c.pvp;
        TitleDataService::SetPellowTitleData(data);
        OpenFriendChat();
        // Asking for a button is not enough to show it: both calls are made in every case, and the
        // switch in the title data decides the outcome.
        Bar()->ShowEmoteButton(nullptr);
        Bar()->ShowBattleButton(nullptr);
        EXPECT_EQ(Bar()->MessageButton()->activeSelf(), c.text);
        EXPECT_EQ(Bar()->EmotesButton()->activeSelf(), c.emotes);
        EXPECT_EQ(Bar()->BattleButton()->activeSelf(), c.pvp);
    }
}

// Going back and hiding are two steps here. The press runs the callback, and the list stops
// listening when the screen is hidden.
TEST_F(ChatScreensTest, TheBackButtonLeavesThroughTheCallbackAndLeavingStopsListening) {
    OpenFriendChat();
    ASSERT_TRUE(friendChat->Scroller()->Listening());
    vb::GameObject* back = vb::GameObject::FindWithTag(AndroidNavigation::cCloseTag);
    ASSERT_NE(back, nullptr);
    back->GetComponent<vb::Button>()->Press();
    EXPECT_EQ(backs, 1);
    friendChat->Hide();
    EXPECT_FALSE(friendChat->Scroller()->Listening());
    broker->PublishAs(kFriendMaster, FriendChannel(), ChatOf(kFriendTitle, "are you there?"));
    vb::Engine::Step();
    EXPECT_EQ(friendChat->Scroller()->Rows().size(), 0u) << "a hidden chat appends nothing";
    // The message still reaches the messaging service after the list has stopped listening, so it
    // counts as unseen. If the hidden chat went on listening, it could mark a message seen that
    // the player never read.
    EXPECT_EQ(seen->GetUnseenCountForType(SeenType::FriendsChat), 1);
}

// The interface camera is the one the canvas is drawn with; the lift reads the list's corners through
// it, so a canvas drawn by a camera into part of the screen lifts the list as one over the screen does.
TEST_F(ChatScreensTest, TheLiftReadsCornersThroughTheCameraTheInterfaceIsDrawnWith) {
    auto* game = vb::GameObject::Create("Game")->AddComponent<GameController>();
    OpenFriendChat();
    vb::Canvas* canvas = ui->Canvas();
    ChatScroller* scroller = friendChat->Scroller();
    EXPECT_EQ(game->GUICamera(), nullptr) << "a canvas over the screen has no camera";
    auto* camera = vb::GameObject::Create("InterfaceCamera")->AddComponent<vb::Camera>();
    // A viewport that starts a quarter of the way up makes screen heights and canvas heights
    // disagree. A conversion that ignored the camera would be off by that part and fail the corner
    // checks below.
    camera->SetRect({0, 0.25f, 1, 0.75f});  // the top three quarters of the screen
    canvas->SetRenderMode(vb::Canvas::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    vb::Canvas::ForceUpdateCanvases();
    vb::Engine::Step();
    ASSERT_EQ(game->GUICamera(), camera);
    const float canvasHeight = ui->CanvasRectTransform()->rect().height;
    auto corners = ui->CanvasRectTransform()->GetWorldCorners();
    // The canvas's own corners are the simplest proof of the conversion: its bottom must come out
    // as 0 and its top as the full height, wherever the camera puts them on the screen.
    EXPECT_NEAR(scroller->CanvasHeightOf(corners[0]), 0.0f, 0.5f);
    EXPECT_NEAR(scroller->CanvasHeightOf(corners[1]), canvasHeight, 0.5f);

    const float initial = ListY();
    const float k = 700;
    scroller->AdjustChatPositionForKeyboard(k);
    Seconds(0.4f);
    EXPECT_GT(ListY(), initial);
    auto* rect = scroller->GetComponent<vb::RectTransform>();
    // The keyboard's height is given in canvas units: with 700 the lower edge of the list must
    // come to rest at 725, within one unit.
    EXPECT_NEAR(scroller->CanvasHeightOf(rect->GetWorldCorners()[0]), k + 25.0f, 1.0f) << "the list clears the keyboard by 25";
    scroller->AdjustChatPositionForKeyboard(0);
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(ListY(), initial);

    auto* other = vb::GameObject::Create("Other")->AddComponent<vb::Camera>();
    // Until now the camera was taken from the canvas. Once one is set on the controller it takes
    // precedence, although the canvas still has its own.
    game->SetGUICamera(other);
    EXPECT_EQ(game->GUICamera(), other) << "a camera given to the game controller wins";
    // Puts the shared canvas back to drawing over the screen and drops its camera, so that
    // teardown starts from the usual setup.
    canvas->SetRenderMode(vb::Canvas::RenderMode::ScreenSpaceOverlay);
    canvas->SetWorldCamera(nullptr);
}

// Opens the chat by hand because OpenFriendChat always passes a callback. Without one the control
// must leave the chat open, since hiding it would strand the player with no screen to return to.
TEST_F(ChatScreensTest, TheChatsBackControlLeavesThroughTheBackCallbackOnlyWhenThereIsOne) {
    stack->HideAll();
    stack->GetViewModelAndPushToTop<FriendChatViewModel>()->Show(FriendChannel(), {kFriendTitle, kFriendMaster, "Ada"}, nullptr);
    vb::GameObject* back = vb::GameObject::FindWithTag(AndroidNavigation::cCloseTag);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->GetComponent<HideChatMenu>(), nullptr) << "the header's back control is the chat's hide control";
    back->GetComponent<HideChatMenu>()->HideChatWindow();  // no way back given: nothing happens
    EXPECT_TRUE(friendChat->gameObject()->activeSelf());
    OpenFriendChat();
    // The same control object is used again after the chat was reopened, so it must follow the
    // callback given last and not the null one from the first Show.
    back->GetComponent<HideChatMenu>()->HideChatWindow();
    EXPECT_EQ(backs, 1);
}

}  // namespace
}  // namespace Pellow::test
