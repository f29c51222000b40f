/*
 * Tests chat rows, the keyboard lift and the friend chat screen against the broker of the
 * messaging fixture. A published entry is read from the channel's history when Show loads it, or
 * arrives live while the scroller listens. It becomes row data, the list binds that to recycled
 * cells, and the tests read the rows, the cells and the log. Loading goes on after Show returns,
 * so tests step frames before they look at loaded rows. The game's clock and the localization are
 * global state, so the tests that depend on them set them first.
 */
#include "ui/chat/ChatScroller.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/RectTransform.h"
#include "tests/online/messaging/MessagingFixture.h"
#include "tests/support/UiShots.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "foundation/time/DateTimeUtils.h"
#include "ui/chat/ChatInputArea.h"
#include "ui/chat/ChatRows.h"
#include "ui/chat/FriendChatViewModel.h"

namespace Pellow::test {
namespace {

// Each expected lift equals min(k - (c - o) + 25, max(0, k - (b - o) + 25 - p)), raised to zero
// when negative. The "already lifted" case gives min(600 - 200 + 25, 600 - 100 + 25) = 425, the
// same as "need within the limit", so a lift already in place isn't counted twice.
TEST(ChatLiftTest, TheListRisesByWhatTheKeyboardCoversWithinItsLimit) {
    struct Case {
        const char* what;
        // The cases below fill these by position and the call passes the first five in the same
        // order, so moving a field changes the meaning of every case.
        float k, b, o, c, p, lift;
    };
    const std::vector<Case> cases = {
        {"no keyboard", 0, 100, 0, 200, 0, 0},
        {"a negative height", -50, 100, 0, 200, 0, 0},
        {"the rows clear the keyboard already", 100, 100, 0, 300, 0, 0},  // need = 100 - 300 + 25 < 0
        {"need within the limit", 600, 100, 0, 200, 0, 425},              // need 425, limit 525
        {"limit below need", 600, 100, 0, 200, 150, 375},                 // need 425, limit 375
        {"already lifted", 600, 300, 200, 400, 0, 425},                   // need 600-200+25, limit 525
        {"the limit never goes below zero", 100, 500, 0, 50, 0, 0},       // limit max(0, -375)
    };
    for (auto& c : cases) EXPECT_FLOAT_EQ(ChatScroller::KeyboardLift(c.k, c.b, c.o, c.c, c.p), c.lift) << c.what;
}

// Malformed entries must still yield a row. An entry that isn't an object gets the text "none" and
// height 130 but doesn't display, while an unreadable type stays displayable with height 0 and so
// takes no room in the list.
TEST(ChatRowTest, RowsReadTheirKindTextAndHeight) {
    // Has to exist before the loop, because the error checked at the end is logged while the row
    // of type "x" is being read.
    vb::LogCapture log;
    struct Case {
        nlohmann::json entry;
        bool displays;
        MessageType type;
        std::string text;
        float height;
    };
    // The type may be a string or a number, as "2" and 3 show. Encoded text comes out decoded and
    // trimmed, and text that was never encoded, such as "plain!", is kept as it stands. A text of
    // 201 characters is refused for display although Message still holds it; the 180 characters
    // published in a scroller test below do get a row.
    const std::vector<Case> cases = {
        {nlohmann::json::array({"1"}), false, MessageType::Unknown, "none", 130},
        {{{"messagetype", "2"}, {"playerid", "T"}}, true, MessageType::Emoji, "none", 100},
        {{{"messagetype", "x"}, {"playerid", "T"}}, true, MessageType::Unknown, "none", 0},
        {{{"messagetype", 3}, {"playerid", "T"}}, true, MessageType::JoinClan, "none", 100},
        {{{"messagetype", "1"}, {"playerid", "T"}, {"msg", SharedMessagingUtils::EncodeMessage("  hi  ")}}, true, MessageType::ChatTextMessage, "hi", 130},
        {{{"messagetype", "1"}, {"playerid", "T"}, {"msg", "plain!"}}, true, MessageType::ChatTextMessage, "plain!", 130},
        {{{"messagetype", "1"}, {"playerid", "T"}, {"msg", SharedMessagingUtils::EncodeMessage(std::string(201, 'a'))}}, false, MessageType::ChatTextMessage, std::string(201, 'a'), 130},
    };
    for (auto& c : cases) {
        auto row = ChatCellViewData::FromHistory({7, c.entry, nullptr, "P"});
        EXPECT_EQ(row.CanDisplay, c.displays) << c.entry.dump();
        EXPECT_EQ(row.MessageType, c.type) << c.entry.dump();
        EXPECT_EQ(row.Message, c.text) << c.entry.dump();
        EXPECT_EQ(row.CellHeight, c.height) << c.entry.dump();
    }
    EXPECT_TRUE(log.Contains("Non int found as message type! String = x", vb::LogLevel::Error));
}

// The first name has 15 letters and is cut to 12 plus three dots; the quotes are added around the
// cut name. A short name such as "Ada" passes through whole.
TEST(ChatRowTest, ClanNoticesCutLongNamesInsideQuotes) {
    EXPECT_EQ(ChatClanNotification::Text(ChatClanNotificationType::Join, "ABCDEFGHIJKLMNO"),
              "'ABCDEFGHIJKL...' " + vb::Localization::Get("joined-the-team") + " 💪");
    EXPECT_EQ(ChatClanNotification::Text(ChatClanNotificationType::Leave, "Ada"), "'Ada' " + vb::Localization::Get("left-the-team") + " 👋");
}

// Gives each test a fresh friend chat screen, initialised and connected but not yet shown, so that
// a test can fill the history before its first Show.
class ChatScrollerTest : public MessagingFixture {
protected:
    void SetUp() override {
        // Comes first because the broker, the messaging service and the seen counts used here are
        // members of the base fixture.
        MessagingFixture::SetUp();
        auto* ui = vb::GameObject::Create("UI");
        ui->AddComponent<vb::RectTransform>();
        ui->AddComponent<vb::Canvas>();
        auto* scaler = ui->AddComponent<vb::CanvasScaler>();
        scaler->SetUiScaleMode(vb::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        // The screenshot test converts positions with the same 1080 x 1920, so the two must change
        // together.
        scaler->SetReferenceResolution({1080, 1920});
        canvas = ui;
        // The friend chat as the main menu's scene holds it.
        vb::GameObject* screenObject = vb::SceneFile::InstantiatePrefab("FriendChatScreen", ui->transform());
        // A fatal failure leaves SetUp at once and GoogleTest then skips the test body, which is
        // why the tests use chat and scroller without checking them again.
        ASSERT_NE(screenObject, nullptr);
        chat = screenObject->GetComponent<FriendChatViewModel>();
        ASSERT_NE(chat, nullptr);
        scroller = chat->Scroller();
        ASSERT_NE(scroller, nullptr);
        scroller->Init();
        // Lays the canvas out before any text row is measured, since the height of a long text
        // depends on the bubble's width.
        vb::Canvas::ForceUpdateCanvases();
        Connect();
        Frames();
    }
    vb::GameObject* canvas = nullptr;
    // This and the scroller point into the screen instantiated by SetUp; the test class doesn't
    // own them.
    FriendChatViewModel* chat = nullptr;
    ChatScroller* scroller = nullptr;
};

TEST_F(ChatScrollerTest, ShowLoadsHistoryMeasuresTextRowsAndAppendsLiveMessagesOfItsChannelOnly) {
    broker->PublishAs(cFriendMaster, FriendChannel(), ChatOf(cFriendTitle, "short"));
    broker->PublishAs(cFriendMaster, FriendChannel(), ChatOf(cFriendTitle, std::string(180, 'w')));
    broker->PublishAs(cFriendMaster, FriendChannel(), {{"messagetype", "2"}, {"playerid", cFriendTitle}});
    broker->PublishAs(cFriendMaster, FriendChannel(), ChatOf(cLocalTitle, "forged as B"));  // skipped
    // More than the view holds, so that the list can be scrolled.
    for (int i = 0; i < 30; ++i) broker->PublishAs(cFriendMaster, FriendChannel(), ChatOf(cFriendTitle, "more " + std::to_string(i)));
    Frames();
    scroller->Show(FriendChannel());
    Frames(4);
    // Two texts, one emoji and thirty fillers make 33. The forged entry adds no row, because its
    // playerid names the local player while the friend published it.
    ASSERT_EQ(scroller->Rows().size(), 33u);
    float shortRow = scroller->Rows()[0]->CellHeight, longRow = scroller->Rows()[1]->CellHeight;
    EXPECT_GT(shortRow, 100.0f);
    EXPECT_GT(longRow, shortRow) << "a longer text wraps onto more lines";
    // An emoji row keeps its fixed height of 100, whereas text rows are measured and come out
    // above it.
    EXPECT_EQ(scroller->Rows()[2]->CellHeight, 100.0f);
    EXPECT_TRUE(scroller->Listening());
    // Longer than the 0.2 s fade of the loading cover, which is switched off once the fade is
    // over.
    Seconds(0.5f);
    EXPECT_FALSE(scroller->LoadingOverlay()->activeSelf());

    // Moves away from the newest row first, so that a jump caused by the live message would show
    // up in the position checked at the end.
    scroller->SetListPosition(0.3f);
    auto ada = broker->Connect(cFriendMaster);
    ada->Publish(FriendChannel(), ChatOf(cFriendTitle, "new one"), nullptr, nullptr);
    // Goes to a channel that isn't being shown. The count of 34 below, not 35, proves that the
    // scroller ignores it.
    broker->PublishAs("server", "clanchat-none", {{"messagetype", "3"}, {"playerid", cFriendTitle}});
    Frames();
    ASSERT_EQ(scroller->Rows().size(), 34u);
    EXPECT_EQ(scroller->Rows().back()->Message, "new one");
    EXPECT_NEAR(scroller->ListPosition(), 0.3f, 0.05f) << "no jump to the newest while scrolled up";
}

TEST_F(ChatScrollerTest, AFailedOrUnknownLoadShowsTheFailurePanelAndRetryLoadsAgain) {
    vb::LogCapture log;
    // An unknown channel fails within Show itself: no frame is stepped before the log, the panel
    // and the overlay are read.
    scroller->Show("friend-nobody");
    EXPECT_TRUE(log.Contains("The channel 'friend-nobody' could not be located", vb::LogLevel::Error));
    EXPECT_TRUE(scroller->LoadFailedArea()->activeSelf());
    EXPECT_FALSE(scroller->LoadingOverlay()->activeSelf());

    broker->PublishAs(cFriendMaster, FriendChannel(), ChatOf(cFriendTitle, "hi"));
    // The failure is used up by one history call, so this Show fails and the load started by the
    // retry button succeeds. The message published before it tells the two apart: no rows after
    // the failure, one after the retry.
    broker->FailNext("history", vb::hosted::MessagingStatus::Failed(503, "network", "busy"));
    scroller->Show(FriendChannel());
    Frames();
    EXPECT_TRUE(scroller->LoadFailedArea()->activeSelf());
    EXPECT_TRUE(scroller->Rows().empty());
    ASSERT_NE(scroller->RetryButton(), nullptr);
    scroller->RetryButton()->Press();
    Frames(4);
    EXPECT_FALSE(scroller->LoadFailedArea()->activeSelf());
    EXPECT_EQ(scroller->Rows().size(), 1u);
}

TEST_F(ChatScrollerTest, ANewBubbleBouncesOnceAndAnOldOneNever) {
    // A bubble bounces only when its message is recent, so the game's clock has to agree with the
    // broker's time stamps before the chat is shown.
    TimeService::UseRealTime();
    broker->PublishAs(cFriendMaster, FriendChannel(), ChatOf(cFriendTitle, "now"));
    Frames();
    scroller->Show(FriendChannel());
    Frames(4);
    ASSERT_EQ(scroller->Rows().size(), 1u);
    EXPECT_TRUE(scroller->Rows()[0]->HasAnimatedIn);
    scroller->List()->Refresh(true);  // scrolled out and back: bound again
    // The row data remembers that it has animated, so binding it again must not add a bounce. The
    // count is summed over the cells because the list decides which of them holds the row.
    int bounces = 0;
    for (int c = 0; c < scroller->List()->cellCount(); ++c)
        if (auto* view = scroller->List()->Cell(c)->GetComponent<ChatCellView>()) bounces += view->OtherBubble()->bounces();
    EXPECT_EQ(bounces, 1);

    // Ten seconds on, the same message loaded again is old: no bounce.
    TimeService::SetDebugTime(vb::DateTime::UtcNow().AddTicks(10 * SharedMessagingUtils::cTicksPerSecond));
    // Loading again creates new row data, so HasAnimatedIn starts over; that it stays false is due
    // to the message's age and not to the earlier bounce.
    scroller->Show(FriendChannel());
    Frames(4);
    ASSERT_EQ(scroller->Rows().size(), 1u);
    EXPECT_FALSE(scroller->Rows()[0]->HasAnimatedIn);
    // Bubbles keep their bounce totals from one show to the next, so no new bounce means an
    // unchanged sum rather than zero.
    int after = 0;
    for (int c = 0; c < scroller->List()->cellCount(); ++c)
        if (auto* view = scroller->List()->Cell(c)->GetComponent<ChatCellView>()) after += view->OtherBubble()->bounces();
    EXPECT_EQ(after, bounces);
}

TEST_F(ChatScrollerTest, HarnessFriendChatWithHistoryBubblesAndAClanNoticeRendersOffscreen) {
    TimeService::UseRealTime();  // the broker stamps real times
    vb::Localization::Load(std::string(VB_SOURCE_DATA_DIR) + "/localization");
    vb::Localization::SetCurrentLanguage("en");
    messaging->SetClanChannelID(std::string("clanchat-K1"));
    messaging->RefreshChannels();
    broker->PublishAs(cFriendMaster, FriendChannel(), ChatOf(cFriendTitle, "Did you see that triple flip? <b>not bold</b>"));
    broker->PublishAs(cLocalMaster, FriendChannel(), ChatOf(cLocalTitle, "Yes! Landed the dunk on the first try."));
    broker->PublishAs("server", FriendChannel(), {{"messagetype", "3"}, {"playerid", cFriendTitle}});
    broker->PublishAs(cFriendMaster, FriendChannel(), ChatOf(cFriendTitle, "Teach me 🏀"));
    Frames();
    for (auto [w, h] : vb::test::kShotSizes) {
        // Without an OpenGL context nothing can be captured, so the test is skipped instead of
        // failing on such machines.
        if (!vb::test::OpenGLRenderer(w, h)) GTEST_SKIP() << "no OpenGL (run with SDL_VIDEODRIVER=offscreen)";
        vb::Canvas::ForceUpdateCanvases();  // the canvas takes the screen's size
        scroller->Show(FriendChannel());     // as the screen does when it opens
        Seconds(0.6f);
        std::vector<uint8_t> pixels;
        std::string path = vb::test::CaptureCanvases("friend_chat_" + std::to_string(w) + "x" + std::to_string(h) + ".png", pixels);
        std::printf("screenshot %s\n", path.c_str());
        // The own bubble's blue where the list placed it.
        vb::RectTransform* ownRect = nullptr;
        for (int k = 0; k < scroller->List()->cellCount(); ++k) {
            auto* view = scroller->List()->Cell(k)->GetComponent<ChatCellView>();
            if (view && view->OwnBubble()->gameObject()->activeInHierarchy()) ownRect = view->OwnBubble()->GetComponent<vb::RectTransform>();
        }
        ASSERT_NE(ownRect, nullptr);
        vb::Vector2 at = ownRect->worldRect().center();
        // Probes 0.42 of the width and 0.4 of the height away from the centre. Half would be the
        // edge, so the point stays inside the bubble but clear of its middle. The factors turn
        // screen positions into 1080 x 1920 units: on a screen 540 wide, x = 100 becomes 200.
        vb::Color own = vb::test::PixelAtPhoneUnits(pixels, w, h, (at.x + 0.42f * ownRect->worldRect().width) * 1080.0f / vb::Screen::width(),
                                                    (at.y - 0.4f * ownRect->worldRect().height) * 1920.0f / vb::Screen::height());
        EXPECT_GT(own.b, 0.8f);
        EXPECT_LT(own.r, 0.4f);
        // The next pass makes a renderer of another size, so the current one is shut down first.
        vb::Renderer::Shutdown();
    }
    vb::Localization::Reset();
}

TEST_F(ChatScrollerTest, ShowingAFriendChatClearsItsCountAndTheInputBarSendsTrimmedText) {
    FriendChatViewModel* screen = chat;
    ChatInputArea* input = screen->InputArea();
    vb::InputField* field = input->HiddenInputField();
    vb::GameObject* button = input->MessageButton();
    ASSERT_NE(field, nullptr);
    ASSERT_NE(button, nullptr);

    for (int i = 0; i < 3; ++i) broker->PublishAs(cFriendMaster, FriendChannel(), ChatOf(cFriendTitle, "unseen"));
    Frames();
    ASSERT_EQ(messaging->FindChannel(FriendChannel())->UnseenMessageCount(), 3);
    ASSERT_EQ(seen->GetUnseenCountForType(SeenType::Social), 3);
    // Shown twice on purpose: the screen must initialise itself once, however often it opens.
    // Showing also clears the channel's own count and the Social total, which both stood at 3.
    screen->Show(FriendChannel(), {cFriendTitle, cFriendMaster, "Ada"}, nullptr);
    screen->Show(FriendChannel(), {cFriendTitle, cFriendMaster, "Ada"}, nullptr);
    EXPECT_EQ(screen->initCount(), 1);
    EXPECT_EQ(messaging->FindChannel(FriendChannel())->UnseenMessageCount(), 0);
    EXPECT_EQ(seen->GetUnseenCountForType(SeenType::Social), 0);
    EXPECT_FALSE(button->activeSelf()) << "text messaging is off in the shipped title data";

    // SendMessage is called directly, as the button is inactive. Three inputs give two publishes:
    // an empty field is dropped, but the check comes before trimming, so three spaces go out as an
    // empty message.
    field->SetText("");
    input->SendMessage();
    field->SetText("   ");
    input->SendMessage();
    field->SetText("  see you on level 12  ");
    input->SendMessage();
    // Holds the client's own publishes; the three messages sent through PublishAs above don't
    // appear among them.
    auto sent = broker->CallsOf("publish");
    ASSERT_EQ(sent.size(), 2u) << "an empty field sends nothing";
    EXPECT_EQ(sent[0].Payload["msg"], "") << "spaces only arrive as an empty message";
    EXPECT_EQ(SharedMessagingUtils::DecodeMessage(sent[1].Payload["msg"].get<std::string>()), "see you on level 12");
    EXPECT_EQ(sent[1].Payload["playerid"], cLocalTitle);
    EXPECT_EQ(field->text(), "");
}

TEST_F(ChatScrollerTest, ATextRowIsAHundredPlusItsLinesAndAnEmptyOneAHundred) {
    const float one = scroller->CalculateTextMessageHeight("short");
    // The height of one line is derived from a measured row, not fixed, so the test doesn't depend
    // on the font. If a line were 30 high, two lines would give 160 and three 190.
    const float line = one - 100.0f;
    EXPECT_GT(line, 10.0f);
    EXPECT_FLOAT_EQ(scroller->CalculateTextMessageHeight("W"), one) << "any one line";
    EXPECT_FLOAT_EQ(scroller->CalculateTextMessageHeight("one\ntwo"), 100.0f + 2 * line);
    EXPECT_FLOAT_EQ(scroller->CalculateTextMessageHeight("one\ntwo\nthree"), 100.0f + 3 * line);
    EXPECT_FLOAT_EQ(scroller->CalculateTextMessageHeight(""), 100.0f);
    // At the bubble's width a long text wraps: more than one line, whole lines.
    float wrapped = scroller->CalculateTextMessageHeight(std::string(120, 'w'));
    EXPECT_GT(wrapped, one);
    // Takes the base of 100 off and divides by the line height; a result far from a whole number
    // would mean that the row's height cuts through a line.
    float lines = (wrapped - 100.0f) / line;
    EXPECT_NEAR(lines, std::round(lines), 0.01f);
}

TEST_F(ChatScrollerTest, AnUnknownRowShowsNothingAndSaysSo) {
    broker->PublishAs(cFriendMaster, FriendChannel(), ChatOf(cFriendTitle, "hi"));
    Frames();
    scroller->Show(FriendChannel());
    Frames(4);
    ChatCellView* view = nullptr;
    // An ordinary message is shown first so that the list has a cell to borrow; the search stops
    // at the first one with a chat view.
    for (int c = 0; c < scroller->List()->cellCount() && !view; ++c) view = scroller->List()->Cell(c)->GetComponent<ChatCellView>();
    ASSERT_NE(view, nullptr);
    vb::LogCapture log;
    auto unknown = std::make_shared<ChatCellViewData>(
        ChatCellViewData::FromHistory({7, {{"messagetype", "9x"}, {"playerid", cFriendTitle}}, nullptr, cFriendMaster}));
    EXPECT_EQ(unknown->CellHeight, 0.0f);
    // Binding must switch off both bubbles and the clan notice, because a recycled cell may still
    // show what its previous row needed.
    view->SetData(unknown);
    EXPECT_TRUE(log.Contains("Unknown message type in ChatCellView!", vb::LogLevel::Error));
    EXPECT_FALSE(view->OwnBubble()->gameObject()->activeSelf());
    EXPECT_FALSE(view->OtherBubble()->gameObject()->activeSelf());
    EXPECT_FALSE(view->ClanNotice()->gameObject()->activeSelf());
}

TEST_F(ChatScrollerTest, DisablingTheListDuringTheCoverFadeStopsTheFade) {
    broker->PublishAs(cFriendMaster, FriendChannel(), ChatOf(cFriendTitle, "hi"));
    Frames();
    scroller->Show(FriendChannel());
    auto* cover = scroller->LoadingOverlay()->GetComponent<vb::CanvasGroup>();
    // Steps one frame at a time until the fade has visibly begun, for at most 30 frames, because
    // the load before it doesn't end on a fixed frame.
    for (int i = 0; i < 30 && cover->alpha() >= 0.99f; ++i) Frames(1);
    Frames(2);  // part way through the 0.2 s fade
    const float stoppedAt = cover->alpha();
    ASSERT_LT(stoppedAt, 0.99f) << "the fade began";
    ASSERT_GT(stoppedAt, 0.01f) << "and has not ended";
    scroller->gameObject()->SetActive(false);
    // Outlasts the whole fade, so an alpha that still equals the stopped value shows that the fade
    // ended with the list and isn't just slow.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(cover->alpha(), stoppedAt);
    EXPECT_FALSE(scroller->Listening());
}

TEST_F(ChatScrollerTest, AFriendsMessageCountsWhileTheirChatIsOpenAndTheNextShowClearsIt) {
    chat->Show(FriendChannel(), {cFriendTitle, cFriendMaster, "Ada"}, nullptr);
    Frames(4);
    // Taken after the first show, so that the difference at the end counts the second show's load
    // alone.
    const size_t historyLoads = broker->CallsOf("history").size();
    broker->PublishAs(cFriendMaster, FriendChannel(), ChatOf(cFriendTitle, "while you look"));
    Frames();
    EXPECT_EQ(scroller->Rows().size(), 1u) << "the open chat shows it";
    EXPECT_EQ(seen->UnreadFriendChatMessages(), 1) << "and it counts all the same";
    EXPECT_EQ(messaging->FindChannel(FriendChannel())->UnseenMessageCount(), 1);
    chat->Show(FriendChannel(), {cFriendTitle, cFriendMaster, "Ada"}, nullptr);
    Frames(4);
    EXPECT_EQ(seen->UnreadFriendChatMessages(), 0);
    EXPECT_EQ(broker->CallsOf("history").size(), historyLoads + 1) << "every show loads the history";
    EXPECT_EQ(chat->initCount(), 1);
}

// The bubble's age and its bounce read the game's clock against the message's own time, whatever
// zone the machine is set to.
TEST_F(ChatScrollerTest, AgesAndTheBounceReadTheSameInEveryZone) {
    vb::Localization::Load(std::string(VB_SOURCE_DATA_DIR) + "/localization");
    vb::Localization::SetCurrentLanguage("en");
    TimeService::UseRealTime();
    broker->PublishAs(cFriendMaster, FriendChannel(), ChatOf(cFriendTitle, "three hours ago"));
    Frames();
    const char* old = std::getenv("TZ");
    // Copied because setenv may invalidate the text getenv returned. From here on the pointer
    // serves just to tell whether TZ was set at all.
    const std::string saved = old ? old : "";
    // Finds the visible bubble of the other player, or null if none is active; it is searched for
    // again after every show, as the row may land in another cell.
    auto shownBubble = [this]() -> ChatBubbleMessage* {
        for (int c = 0; c < scroller->List()->cellCount(); ++c)
            if (auto* view = scroller->List()->Cell(c)->GetComponent<ChatCellView>())
                if (view->OtherBubble()->gameObject()->activeInHierarchy()) return view->OtherBubble();
        return nullptr;
    };
    // In POSIX notation the sign is reversed: "JST-9" lies nine hours ahead of UTC. An age
    // computed from local time would be off by those nine hours in the second pass.
    for (const char* zone : {"UTC0", "JST-9"}) {
        SCOPED_TRACE(zone);
        setenv("TZ", zone, 1);
        // Makes the C library read the changed TZ.
        tzset();
        // Undoes the debug time left by the previous pass; without it the second zone would start
        // with a message three hours old.
        TimeService::UseRealTime();
        scroller->Show(FriendChannel());
        Frames(4);
        ChatBubbleMessage* bubble = shownBubble();
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->TimeText()->text(), vb::Localization::Get("just-now"));
        EXPECT_TRUE(scroller->Rows()[0]->HasAnimatedIn) << "a message of a moment ago bounces";
        // Three hours and one minute, 10860 seconds in all: the spare minute keeps the age clear
        // of the boundary, and it still reads as 3 hours.
        TimeService::SetDebugTime(vb::DateTime::UtcNow().AddTicks(3LL * 3600 * SharedMessagingUtils::cTicksPerSecond + 60LL * SharedMessagingUtils::cTicksPerSecond));
        scroller->Show(FriendChannel());
        Frames(4);
        bubble = shownBubble();
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->TimeText()->text(), vb::Localization::Format("hours-ago", 3.0));
        EXPECT_FALSE(scroller->Rows()[0]->HasAnimatedIn) << "three hours old: no bounce";
    }
    // An unset TZ is removed again and not set to an empty string, since the C library treats the
    // two differently.
    if (old) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
    tzset();
    vb::Localization::Reset();
}

TEST_F(ChatScrollerTest, APeersMarkupShowsAsTheyTypedIt) {
    broker->PublishAs(cFriendMaster, FriendChannel(), ChatOf(cFriendTitle, "<b>bold</b> <color=#ff0000>red</color>"));
    Frames();
    scroller->Show(FriendChannel());
    Frames(4);
    ChatBubbleMessage* bubble = nullptr;
    for (int c = 0; c < scroller->List()->cellCount() && !bubble; ++c)
        if (auto* view = scroller->List()->Cell(c)->GetComponent<ChatCellView>())
            if (view->OtherBubble()->gameObject()->activeInHierarchy()) bubble = view->OtherBubble();
    ASSERT_NE(bubble, nullptr);
    ASSERT_NE(bubble->MessageText(), nullptr);
    // The tags stay in the text unchanged and rich text is off, so they are drawn as typed. The
    // name is covered as well, because it also comes from the other player.
    EXPECT_EQ(bubble->MessageText()->text(), "<b>bold</b> <color=#ff0000>red</color>");
    EXPECT_FALSE(bubble->MessageText()->supportRichText());
    EXPECT_FALSE(bubble->NameText()->supportRichText());
}

}  // namespace
}  // namespace Pellow::test
