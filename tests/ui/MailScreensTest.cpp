/*
 * Checks the mail list, the message viewer and the claiming of gifts against a fake backend that
 * holds each call until the test releases it. A test installs messages with SetMail, opens the
 * list or the viewer, claims, lets backend.Succeed deliver the reply and then moves time on with
 * Seconds to watch the coins appear. Two readings of the wallet are kept apart: Paid is the stored
 * balance, Soft is the part already handed to the counter. Banner pictures travel over real
 * loopback HTTP, so their test waits on the wall clock as well as on engine frames.
 */
#include <stb_image_write.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "economy/wallet/CurrencyService.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/web/WebClient.h"
#include "foundation/records/ClientPlayerData.h"
#include "economy/mail/MailGifts.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/records/ClientReadOnlyPlayerData.h"
#include "foundation/records/PlayerData.h"
#include "foundation/records/ReadOnlyPlayerData.h"
#include "foundation/time/TimeService.h"
#include "foundation/titledata/PellowTitleData.h"
#include "foundation/titledata/TitleDataService.h"
#include "online/backend/ProfileService.h"
#include "tests/kit/rest/LoopbackBackend.h"
#include "tests/support/LineChecks.h"
#include "tests/ui/MenuScreensFixture.h"
#include "ui/mail/MailMessageBox.h"
#include "ui/mail/MailPopup.h"
#include "online/social/SeenService.h"
#include "ui/chat/NotificationBadge.h"
#include "ui/mail/ViewMailPopup.h"
#include "ui/menu/MainMenuViewModel.h"
#include "ui/rewards/RewardBox.h"

namespace Pellow::test {

namespace {
// A PNG of w x h pixels of one colour.
std::string Png(int w, int h) {
    // Four bytes a pixel, all set to 200, the alpha byte too. A 400 x 100 picture takes 160,000
    // bytes.
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4), 200);
    std::string out;
    // The writer may hand over the encoded file in several pieces, so the callback appends each to
    // the string passed as its context. The last argument is the length of a row in bytes, 1600
    // for a width of 400.
    stbi_write_png_to_func([](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
                           &out, w, h, 4, px.data(), w * 4);
    return out;
}
// A gift in the currency that Soft and Paid read back; a gift of another type would not move
// either of them.
TitleDataReward Coins(int amount) {
    TitleDataReward r;
    r.IsCurrency = true;
    r.CurrencyType = CurrencyType::SC;
    r.Amount = amount;
    return r;
}
}  // namespace

// The mail list and viewer of the main menu's scene (three reward boxes each), connected, with the
// player's records held, a wallet, and a logged-in backend whose answers the test releases.
class MailScreensTest : public MenuScreensFixture {
protected:
    // The order matters: the clock, the player's records, the wallet and the connection are ready
    // before the menu's screens are stacked and looked up. The assertions are fatal, so a failed
    // setup keeps the test body from running on null pointers.
    void SetUp() override {
        MenuScreensFixture::SetUp();
        // Noon on 10 May 2026 is "now" for every expiry check below, so the results do not depend
        // on the day the tests run.
        TimeService::SetDebugTime(vb::DateTime(2026, 5, 10, 12, 0, 0, 0, vb::DateTimeKind::Utc));
        profile = vb::GameObject::Create("Profile")->AddComponent<ProfileService>();
        profile->Init();
        // An empty list of read messages, so every message starts out unread.
        const std::map<std::string, std::string> remote = {{"data", R"({"ReadMailMessages":[]})"}};
        Info().ClientPlayerData().RefreshUsingRemoteData(&remote);
        Info().ClientReadOnlyPlayerData().LoadDataFromStorage();
        ASSERT_NE(Info().ClientPlayerData().Data(), nullptr);
        ASSERT_NE(Info().ClientReadOnlyPlayerData().Data(), nullptr);
        wallet = vb::GameObject::Create("Wallet")->AddComponent<CurrencyService>();
        network->SetStatus(NetworkStatus::Connected);
        ASSERT_TRUE(StackScreensOf("UIMainMenu"));
        list = stack->GetViewModel<MailPopup>();
        viewer = stack->GetViewModel<ViewMailPopup>();
        ASSERT_NE(list, nullptr);
        ASSERT_NE(viewer, nullptr);
        // The listener writes into this fixture's own vector, so it has to be removed before the
        // fixture goes away; TearDown does that first.
        _listener = vb::Log::AddListener([this](const vb::LogEntry& e) { logged.push_back(e.text); });
        vb::Engine::Step();
    }
    void TearDown() override {
        vb::Log::RemoveListener(_listener);
        // Requests may still be under way, such as the slow banner that its viewer has given up
        // on. They get up to five seconds to end before the fixture is taken down.
        vb::WebClient::WaitAll(5.0f);
        // The title data and the clock are set through static calls and would carry over into the
        // next test.
        TitleDataService::SetPellowTitleData(nullptr);
        TimeService::UseRealTime();
        MenuScreensFixture::TearDown();
    }

    // Without a gifts argument the message has no gift list at all, which is not the same as an
    // empty list. The texts are built from the id, so a test can tell which message a box shows.
    static PTDMailMessage Message(const std::string& uid, vb::DateTime sent, vb::DateTime expires,
                                  std::optional<std::vector<TitleDataReward>> gifts = std::nullopt) {
        PTDMailMessage m;
        m.UID = uid;
        m.Title.English = "title " + uid;
        m.Message.English = "text " + uid;
        m.TimeSent.Time = sent;
        m.TimeExpires.Time = expires;
        m.Gifts = std::move(gifts);
        return m;
    }
    // Nine in the morning of the given day. May(9) is therefore 27 hours before the fixture's noon
    // of 10 May, and already expired when used as an expiry.
    static vb::DateTime May(int day) { return vb::DateTime(2026, 5, day, 9, 0, 0, 0, vb::DateTimeKind::Utc); }
    static vb::DateTime Later() { return vb::DateTime(2027, 1, 1, 0, 0, 0, 0, vb::DateTimeKind::Utc); }
    // Copies the current title data, swaps the messages in the copy and installs it, so the other
    // title data is kept. As the whole object is replaced, the tests take references to its
    // messages after this call and not before.
    static void SetMail(std::vector<PTDMailMessage> messages) {
        auto data = std::make_shared<PellowTitleData>(TitleDataService::PellowTitleData());
        data->Mail.Messages = std::move(messages);
        TitleDataService::SetPellowTitleData(data);
    }
    // The backend records the claim and answers with every claimed id.
    void AnswerClaimsWith(const std::string& claimedJsonArray) {
        // The text is captured by value because the function runs later, when the test releases
        // the call. It goes into "Data" as a string, so the reply carries JSON inside JSON and the
        // claim code has to parse it a second time.
        backend.functions["MailClaimGift"] = [claimedJsonArray](const std::string&) {
            vb::Json reply = {{"Success", true}, {"Data", claimedJsonArray}};
            return vb::hosted::FakeGameBackend::Answer::Ok(reply.dump());
        };
    }
    // The list also holds boxes that are switched off, so just the active ones count as shown;
    // they keep the list's order.
    std::vector<MailMessageBox*> ShownBoxes() const {
        std::vector<MailMessageBox*> out;
        for (MailMessageBox* b : list->MailBoxes())
            if (b->gameObject()->activeSelf()) out.push_back(b);
        return out;
    }
    // Steps frames until the banner's request has been answered (or the time is up).
    void WaitForBanner(float seconds) {
        // The server answers on a real thread, so the limit is wall-clock time and not engine
        // time. Each round steps a frame first, which lets the request get going and its answer be
        // taken in, and the short sleep leaves the server time to work.
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (std::chrono::steady_clock::now() < until) {
            vb::Engine::Step();
            if (vb::WebClient::pending() == 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Two more frames let the viewer act on the answer before the test looks at it.
        vb::Engine::StepFrames(2);
    }
    ClientPlayerInfo& Info() { return *profile->ClientPlayerInfo(); }
    // What the counter has been given to show: the claim pays the whole message at once and the
    // boxes then play it a quarter-second apart.
    int Soft() const { return wallet->Balance(CurrencyType::SC) - wallet->Unshown(CurrencyType::SC); }
    // The whole stored balance, with the coins that the boxes have yet to show. Just after a reply
    // for gifts of 50 and 20 this is up by 70 while Soft is up by 50.
    int Paid() const { return wallet->Balance(CurrencyType::SC); }

    ProfileService* profile = nullptr;
    CurrencyService* wallet = nullptr;
    MailPopup* list = nullptr;
    ViewMailPopup* viewer = nullptr;
    // The text of every log entry since SetUp or the last clear. Tests that look for a message per
    // case clear it first, or an earlier case could satisfy the check.
    std::vector<std::string> logged;

private:
    // The handle that TearDown needs to remove the log listener.
    int _listener = 0;
};

TEST_F(MailScreensTest, TheListShowsMessagesThatHaveNotExpiredOldestFirst) {
    struct Case {
        std::vector<PTDMailMessage> messages;
        std::vector<std::string> shown;
    };
    // The order comes from the sending date and not from the position in the data: a, b and c were
    // sent on 4, 2 and 3 May and are shown as b, c, a.
    const std::vector<Case> cases = {
        // Sent on 1, 3 and 2 May, the one of 3 May expired on 9 May.
        {{Message("m1", May(1), Later()), Message("m3", May(3), May(9)), Message("m2", May(2), Later())}, {"m1", "m2"}},
        {{Message("a", May(4), Later()), Message("b", May(2), Later()), Message("c", May(3), Later())}, {"b", "c", "a"}},
        {{Message("gone", May(1), May(5))}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.size());
        SetMail(c.messages);
        list->Show();
        vb::Engine::Step();
        std::vector<MailMessageBox*> boxes = ShownBoxes();
        // Fatal, because the loop below uses the box's index to read the expected ids.
        ASSERT_EQ(boxes.size(), c.shown.size());
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_EQ(boxes[i]->Message()->UID.value_or(""), c.shown[i]);
            EXPECT_EQ(boxes[i]->TitleText()->text(), "title " + c.shown[i]);
            EXPECT_TRUE(boxes[i]->NewBadge()->activeSelf()) << "unread";
        }
        // The notice for an empty mailbox and the scroller swap places: exactly one of them is
        // active.
        EXPECT_EQ(list->NoMailArea()->activeSelf(), c.shown.empty());
        EXPECT_EQ(list->Scroller()->gameObject()->activeSelf(), !c.shown.empty());
        list->Hide();
        // Leaves the closing list time to finish before the next case shows it again.
        Seconds(0.3f);
    }
}

TEST_F(MailScreensTest, OpeningAMessageMarksItReadAndTheBoxShowsItOnClose) {
    SetMail({Message("m1", May(1), Later(), std::vector<TitleDataReward>{Coins(5)})});
    list->Show();
    vb::Engine::Step();
    MailMessageBox* box = ShownBoxes().at(0);
    // Goes through the button's own event, so the wiring from the box to the viewer is tested too.
    box->GetComponent<vb::Button>()->onClick.Invoke();
    EXPECT_TRUE(viewer->Showing());
    EXPECT_EQ(UISounds::Count("OpenMessage"), 1);
    EXPECT_EQ(viewer->TitleText()->text(), "title m1");
    // The message counts as read from the moment it is opened, and the next check finds it in
    // storage as well, so closing the game with the viewer open does not make it unread again.
    EXPECT_TRUE(Info().ClientPlayerData().Data()->ReadMailMessages.count("m1"));
    EXPECT_NE(vb::StoredSettings::GetString(ClientPlayerData::cStorageKey).find("m1"), std::string::npos) << "saved";
    EXPECT_TRUE(box->NewBadge()->activeSelf()) << "the box changes when the viewer closes";
    viewer->OnClosePressed();
    EXPECT_FALSE(box->NewBadge()->activeSelf());
    EXPECT_EQ(box->Background()->color(), box->ColorRead());
}

TEST_F(MailScreensTest, TheBannerMaskIsClampedAndABannerWithoutAnAddressIsHidden) {
    struct Case {
        bool show;
        std::string url;
        int height;
        bool area;
        float mask;
    };
    // Heights are held between 150 and 400: 90 is raised to 150, 1200 is cut to 400 and 260 stays
    // as it is. Without an address, or with the banner switched off, the whole area is hidden and
    // the mask is not checked.
    const std::vector<Case> cases = {
        {true, "http://127.0.0.1:9/b.png", 90, true, 150}, {true, "http://127.0.0.1:9/b.png", 1200, true, 400},
        {true, "http://127.0.0.1:9/b.png", 260, true, 260}, {true, "", 260, false, 0},
        {false, "http://127.0.0.1:9/b.png", 260, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        PTDMailMessage m = Message("m", May(1), Later());
        m.ShowBanner = c.show;
        m.BannerURL = c.url;
        m.BannerHeight = c.height;
        viewer->Show(m, nullptr);
        // Checked straight after Show, without waiting for a download: the area takes its size
        // from the message and not from the picture.
        EXPECT_EQ(viewer->BannerArea()->activeSelf(), c.area);
        if (c.area) {
            EXPECT_FLOAT_EQ(viewer->BannerMask()->sizeDelta().y, c.mask);
            EXPECT_FALSE(viewer->BannerImage()->gameObject()->activeSelf()) << "hidden until it has loaded";
        }
        viewer->Hide();
        Seconds(0.3f);
    }
}

TEST_F(MailScreensTest, ALoopbackBannerFadesInAtTheAreaWidthAndOneThatFailsOrTimesOutShowsNothing) {
    // The picture outlives the server: the slow answer is still being written after the test gives up.
    const std::string picture = Png(400, 100);
    Brightloop::test::LoopbackBackend server;
    server.server.Get("/banner.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(picture, "image/png");
    });
    server.server.Get("/missing.png", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    // The request itself succeeds here; it is the content that cannot be read as a picture, hence
    // a different log line from the 404.
    server.server.Get("/text.png", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    server.server.Get("/slow.png", [&](const httplib::Request&, httplib::Response& res) {
        // Three times the viewer's timeout of 0.5 seconds, so the viewer has given up long before
        // the answer is sent.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        res.set_content(picture, "image/png");
    });
    struct Case {
        std::string path;
        bool shown;
        const char* logged;
    };
    // The 404 and the timeout end alike for the player and in the log: no picture and the same
    // message.
    const std::vector<Case> cases = {
        {"/banner.png", true, nullptr},
        {"/missing.png", false, "GetAvatarFromURL: no picture from"},
        {"/text.png", false, "is not a picture"},
        {"/slow.png", false, "GetAvatarFromURL: no picture from"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        logged.clear();
        PTDMailMessage m = Message("m", May(1), Later());
        m.ShowBanner = true;
        m.BannerURL = server.Url(c.path);
        m.BannerHeight = 300;
        // Set before Show, which is what starts the request.
        viewer->SetBannerTimeout(0.5f);
        viewer->Show(m, nullptr);
        // The five seconds are just an upper limit; the wait ends as soon as no request is
        // pending.
        WaitForBanner(5.0f);
        EXPECT_TRUE(vb::test::AnyContains(logged, "[Network] GetAvatarFromURL: requesting the picture at " + m.BannerURL.value()));
        vb::RawImage* image = viewer->BannerImage();
        EXPECT_EQ(image->gameObject()->activeSelf(), c.shown) << vb::test::Joined(logged);
        if (c.logged) {
            EXPECT_TRUE(vb::test::AnyContains(logged, c.logged)) << vb::test::Joined(logged);
        }
        // The picture becomes active while still partly transparent and is opaque 0.3 seconds
        // later. It takes the mask's width, and as it is 400 x 100 its height must be a quarter of
        // that width.
        if (c.shown) {
            ASSERT_NE(image->texture(), nullptr);
            EXPECT_EQ(image->texture()->width(), 400);
            EXPECT_LT(image->color().a, 1.0f) << "fading in";
            Seconds(0.3f);
            EXPECT_FLOAT_EQ(image->color().a, 1.0f);
            vb::RectTransform* r = image->GetComponent<vb::RectTransform>();
            const float width = viewer->BannerMask()->rect().width;
            EXPECT_NEAR(r->rect().width, width, 1.0f);
            EXPECT_NEAR(r->rect().height, width / 4.0f, 1.0f) << "the picture's aspect is kept";
        }
        viewer->Hide();
        Seconds(0.3f);
    }
}

TEST_F(MailScreensTest, ClaimingFiftyAndTwentyCoinsCreditsSeventyAQuarterSecondApartWithRisingNotes) {
    SetMail({Message("mail_welcome", May(1), Later(), std::vector<TitleDataReward>{Coins(50), Coins(20)})});
    AnswerClaimsWith(R"(["mail_welcome"])");
    // The message is taken from the installed title data, as the game would do it. The button has
    // to be open at first, or the checks after the reply would prove nothing.
    viewer->Show(TitleDataService::PellowTitleData().Mail.Messages[0], nullptr);
    ASSERT_TRUE(viewer->ClaimButton()->interactable());
    const int before = Soft();
    // Sends the claim and nothing more: the spinner shows, one call waits at the backend and the
    // counter has not moved.
    viewer->ClaimButton()->onClick.Invoke();
    EXPECT_TRUE(ui->SpinnerShown());
    EXPECT_EQ(backend.Count("MailClaimGift"), 1);
    ASSERT_FALSE(backend.calls.empty());
    EXPECT_NE(backend.calls.back().find(R"("mailID":"mail_welcome")"), std::string::npos) << backend.calls.back();
    EXPECT_NE(backend.calls.back().find(R"("titleDataVersion":"development")"), std::string::npos);
    EXPECT_EQ(Soft(), before) << "nothing before the backend has answered";

    // Releases the waiting call. The claim is recorded both in memory and in storage before the
    // second box has played.
    ASSERT_TRUE(backend.Succeed("MailClaimGift"));
    EXPECT_FALSE(ui->SpinnerShown());
    EXPECT_FALSE(viewer->ClaimButton()->interactable());
    EXPECT_TRUE(Info().ClientReadOnlyPlayerData().Data()->ClaimedMailGifts.count("mail_welcome"));
    EXPECT_NE(vb::StoredSettings::GetString(ClientReadOnlyPlayerData::cStorageKey).find("mail_welcome"), std::string::npos);
    EXPECT_EQ(Soft(), before + 50) << "the first box at once";
    EXPECT_EQ(UISounds::Count("RewardBoxVFX"), 1);
    // Pitch() already holds the value for the next note: 1 for the first, then 1 + 0.0594 =
    // 1.0594.
    EXPECT_NEAR(viewer->Pitch(), 1.0594f, 1e-4f) << "the first note played at pitch 1";
    // At 0.2 seconds the second gift is still to come; at 0.3 its quarter second has passed and
    // the counter goes from 50 to 70.
    Seconds(0.2f);
    EXPECT_EQ(Soft(), before + 50);
    Seconds(0.1f);
    EXPECT_EQ(Soft(), before + 70) << "the second a quarter second later";
    EXPECT_EQ(UISounds::Count("RewardBoxVFX"), 2);
    // The step is added and not multiplied: 1 + 2 x 0.0594 = 1.1188.
    EXPECT_NEAR(viewer->Pitch(), 1.1188f, 1e-4f) << "the second played at 1.0594";
    Seconds(0.5f);
    // Half a second more brings no further coins, so the payout ended with the last gift.
    EXPECT_EQ(Soft(), before + 70);
    EXPECT_FALSE(viewer->Claiming());
    for (RewardBox* box : viewer->RewardBoxes())
        if (box->gameObject()->activeSelf()) {
            EXPECT_FALSE(box->quantityText()->gameObject()->activeSelf()) << "claimed look";
        }
    EXPECT_GE(backend.Count("GetUserInventory"), 1) << "the inventory is refreshed";
}

TEST_F(MailScreensTest, GiftsBeyondTheBoxesAreCreditedAfterThemAtTheSamePace) {
    // Five gifts, three boxes: the backend records the whole claim.
    SetMail({Message("big", May(1), Later(),
                     std::vector<TitleDataReward>{Coins(10), Coins(20), Coins(30), Coins(40), Coins(50)})});
    AnswerClaimsWith(R"(["big"])");
    viewer->Show(TitleDataService::PellowTitleData().Mail.Messages[0], nullptr);
    int shownBoxes = 0;
    // Adds up booleans, one for each active box.
    for (RewardBox* box : viewer->RewardBoxes()) shownBoxes += box->gameObject()->activeSelf();
    ASSERT_EQ(shownBoxes, 3);
    const int before = Soft();
    viewer->OnClaimGiftPressed();
    ASSERT_TRUE(backend.Succeed("MailClaimGift"));
    // Running totals of 10, 20, 30, 40 and 50. The fourth and fifth gifts have no box, yet each
    // still gets its quarter-second step and its sound.
    const std::vector<int> creditedAfterEachStep = {10, 30, 60, 100, 150};
    for (size_t i = 0; i < creditedAfterEachStep.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Soft(), before + creditedAfterEachStep[i]);
        EXPECT_EQ(UISounds::Count("RewardBoxVFX"), static_cast<int>(i + 1));
        Seconds(0.25f);
    }
    EXPECT_EQ(Soft(), before + 150);
    EXPECT_NEAR(viewer->Pitch(), 1.0f + 5 * ViewMailPopup::cPitchSemitoneIncrease, 1e-4f);
}

TEST_F(MailScreensTest, AClaimedMessageCannotBeClaimedAgainAndAFailedClaimShowsTheError) {
    SetMail({Message("done", May(1), Later(), std::vector<TitleDataReward>{Coins(50)}),
             Message("open", May(2), Later(), std::vector<TitleDataReward>{Coins(50)})});
    // Marks the message as claimed directly in the player's records, without a call to the
    // backend.
    Info().ClientReadOnlyPlayerData().UpdateClaimedMailGifts({"done"});
    const auto& messages = TitleDataService::PellowTitleData().Mail.Messages;

    viewer->Show(messages[0], nullptr);
    EXPECT_FALSE(viewer->ClaimButton()->interactable());
    RewardBox* first = viewer->RewardBoxes().at(0);
    EXPECT_FALSE(first->quantityText()->gameObject()->activeSelf());
    // A claimed box has three signs: the amount is hidden, the icon is faded and the title reads
    // as claimed.
    EXPECT_NEAR(first->icon()->color().a, RewardBox::cClaimedAlpha, 1e-4f);
    EXPECT_EQ(first->titleText()->text(), vb::Localization::Get("claimed"));
    viewer->Hide();
    Seconds(0.3f);

    // Replaces the backend's answer for this function with an error.
    backend.functions["MailClaimGift"] = [](const std::string&) {
        return vb::hosted::FakeGameBackend::Answer::Error(vb::hosted::BackendErrorCode::CloudScriptError, "boom");
    };
    viewer->Show(messages[1], nullptr);
    const int before = Soft();
    viewer->OnClaimGiftPressed();
    // The call's outcome comes from the function registered above, so this delivers the error. The
    // true result just says that a call was waiting to be released.
    ASSERT_TRUE(backend.Succeed("MailClaimGift"));
    EXPECT_FALSE(ui->SpinnerShown());
    ASSERT_FALSE(ui->shownConfirmationPopups().empty());
    EXPECT_EQ(ui->shownConfirmationPopups().back().title, "Error");
    EXPECT_TRUE(vb::test::AnyContains(logged, "Opps Something went wrong: "));
    // A failed claim has to open the button again, or the gift would be out of reach while the
    // message stays open.
    EXPECT_TRUE(viewer->ClaimButton()->interactable()) << "the player may try again";
    Seconds(1.0f);
    EXPECT_EQ(Soft(), before);
    // The id must not be recorded as claimed, since that would shut the button the next time the
    // message is shown.
    EXPECT_FALSE(Info().ClientReadOnlyPlayerData().Data()->ClaimedMailGifts.count("open"));
}

TEST_F(MailScreensTest, AReplyThatListsNoClaimedMailIsAFailure) {
    SetMail({Message("open", May(2), Later(), std::vector<TitleDataReward>{Coins(50)})});
    // Each reply says "Success": true and differs in its data alone, so a successful call without
    // a readable list of ids still counts as a failure.
    for (const char* data : {"not json", R"({"mail":"open"})", ""}) {
        SCOPED_TRACE(data);
        AnswerClaimsWith(data);
        viewer->Show(TitleDataService::PellowTitleData().Mail.Messages[0], nullptr);
        const int before = Soft();
        // The popups pile up over the loop, so the check is for one more than before and not for a
        // fixed count.
        const size_t popups = ui->shownConfirmationPopups().size();
        viewer->OnClaimGiftPressed();
        ASSERT_TRUE(backend.Succeed("MailClaimGift"));
        EXPECT_FALSE(ui->SpinnerShown());
        EXPECT_EQ(ui->shownConfirmationPopups().size(), popups + 1) << "the error popup";
        EXPECT_TRUE(viewer->ClaimButton()->interactable());
        Seconds(0.5f);
        EXPECT_EQ(Soft(), before);
        viewer->Hide();
        Seconds(0.3f);
    }
}

TEST_F(MailScreensTest, NullGiftsShowNoGiftsAndClaimNothing) {
    // As the title data reads them: a message without gifts has them null, whether left out or null.
    PellowTitleData data;
    // The first message leaves "Gifts" out and the second sets it to null; both must come out as
    // no list at all.
    ASSERT_TRUE(PellowTitleData::CreateFromJson(R"({"Mail":{"Messages":[
        {"UID":"plain","TimeSent":{"Time":"2026-05-01T00:00:00Z"},"TimeExpires":{"Time":"2027-01-01T00:00:00Z"}},
        {"UID":"nullgifts","Gifts":null,"TimeSent":{"Time":"2026-05-02T00:00:00Z"},"TimeExpires":{"Time":"2027-01-01T00:00:00Z"}}
    ]}})", data));
    ASSERT_EQ(data.Mail.Messages.size(), 2u);
    SetMail(data.Mail.Messages);
    list->Show();
    vb::Engine::Step();
    ASSERT_EQ(ShownBoxes().size(), 2u);
    for (MailMessageBox* box : ShownBoxes()) {
        EXPECT_FALSE(box->Message()->Gifts.has_value());
        // Reward boxes in the list must stay hidden as well, not just the gifts area in the
        // viewer.
        for (RewardBox* reward : box->RewardBoxes()) EXPECT_FALSE(reward->gameObject()->activeSelf());
    }
    AnswerClaimsWith(R"([])");
    for (const PTDMailMessage& m : TitleDataService::PellowTitleData().Mail.Messages) {
        SCOPED_TRACE(m.UID.value_or(""));
        viewer->Show(m, nullptr);
        EXPECT_FALSE(viewer->GiftsArea()->activeSelf());
        const int before = Soft();
        // Starts the payout routine directly, without a press or a backend call, to show that it
        // copes with a missing gift list: no coins and no sound.
        vb::StartRoutine(viewer, viewer->ClaimRewardsRoutine());
        Seconds(0.5f);
        EXPECT_EQ(Soft(), before);
        EXPECT_EQ(UISounds::Count("RewardBoxVFX"), 0);
        viewer->Hide();
        Seconds(0.3f);
    }
}

TEST_F(MailScreensTest, TheMainMenuOpensTheMailOnlyWhenConnected) {
    MainMenuViewModel* menu = stack->GetViewModel<MainMenuViewModel>();
    ASSERT_NE(menu, nullptr);
    SetMail({Message("m1", May(1), Later())});
    // The press is refused because of the connection alone; the same press opens the list once the
    // status is back to connected.
    network->SetStatus(NetworkStatus::NotReachable);
    menu->OnDevMessagesPressed();
    EXPECT_FALSE(list->Showing());
    network->SetStatus(NetworkStatus::Connected);
    menu->OnDevMessagesPressed();
    EXPECT_TRUE(list->Showing());
    EXPECT_EQ(ShownBoxes().size(), 1u);
    // The sound belongs to the press and not to the opening, so the refused press played it too.
    EXPECT_EQ(UISounds::Count("OpenMail"), 2);
}

// Two taps on CLAIM used to send two requests and pay twice; a late reply paid whichever message was
// open by then; a success that did not list the message paid all the same.
TEST_F(MailScreensTest, AClaimPaysOnceForTheMessageItWasSentFor) {
    const std::vector<TitleDataReward> seventy{Coins(50), Coins(20)}, thirty{Coins(30)};
    SetMail({Message("mail_a", May(1), Later(), seventy), Message("mail_b", May(2), Later(), thirty)});
    const auto& messages = TitleDataService::PellowTitleData().Mail.Messages;
    auto claimed = [this](const char* uid) { return Info().ClientReadOnlyPlayerData().Data()->ClaimedMailGifts.count(uid) == 1; };

    // Two taps: one request, one payment.
    AnswerClaimsWith(R"(["mail_a"])");
    viewer->Show(messages[0], nullptr);
    int before = Paid();
    // The first tap goes through the button, which shuts at once. The second calls the handler
    // directly and so gets past the shut button, which means the handler itself has to refuse
    // while a request is out.
    viewer->ClaimButton()->onClick.Invoke();
    EXPECT_FALSE(viewer->ClaimButton()->interactable()) << "shut while the request is out";
    viewer->OnClaimGiftPressed();
    EXPECT_EQ(backend.Count("MailClaimGift"), 1);
    ASSERT_TRUE(backend.Succeed("MailClaimGift"));
    // False means that no second call was waiting.
    EXPECT_FALSE(backend.Succeed("MailClaimGift"));
    EXPECT_EQ(Paid() - before, 70) << "the whole message at once, stored with the claim";
    Seconds(1.0f);
    EXPECT_EQ(Paid() - before, 70);
    viewer->Hide();

    // Claim B, open A (claimed) before the reply: B's 30 are paid, A stays paid once, B is claimed.
    AnswerClaimsWith(R"(["mail_a","mail_b"])");
    viewer->Show(messages[1], nullptr);
    before = Paid();
    viewer->OnClaimGiftPressed();
    // Another message is now on screen while the claim for mail_b is still out. The reply must be
    // matched with the message it was sent for and not with the one being shown.
    viewer->Show(messages[0], nullptr);
    ASSERT_TRUE(backend.Succeed("MailClaimGift"));
    Seconds(1.0f);
    // The reply lists both ids, but just mail_b's 30 coins are paid: mail_a's 70 were paid with
    // its own claim.
    EXPECT_EQ(Paid() - before, 30);
    EXPECT_TRUE(claimed("mail_b"));
    // The viewer shows another message, so no box plays these coins; none of them may be left
    // waiting to be shown.
    EXPECT_EQ(Soft(), Paid()) << "what another message's reply paid is on the counter";
    EXPECT_FALSE(viewer->ClaimButton()->interactable()) << "A stays claimed";

    // The same claim answered again pays nothing.
    viewer->Show(messages[1], nullptr);
    before = Paid();
    ::Pellow::MailGifts gifts;
    // Starts as true, so the check below passes only if the callback has run and reported false.
    bool paidAgain = true;
    // Claims through MailGifts itself, past the viewer, whose button does not open for a claimed
    // message. The claim record alone has to stop a second payment.
    gifts.ClaimGiftsRemote(messages[1], [&](bool paid) { paidAgain = paid; }, nullptr);
    ASSERT_TRUE(backend.Succeed("MailClaimGift"));
    EXPECT_FALSE(paidAgain);
    EXPECT_EQ(Paid(), before);
}

TEST_F(MailScreensTest, AReplyThatDoesNotListTheMessageOrIsNoListPaysNothing) {
    const std::vector<TitleDataReward> seventy{Coins(50), Coins(20)};
    SetMail({Message("mail_a", May(1), Later(), seventy)});
    const auto& messages = TitleDataService::PellowTitleData().Mail.Messages;
    struct Case {
        const char* reply;
        const char* warning;
    };
    // A list of other ids, a list whose entries are not ids, and an object that has the message's
    // id as a key. Each is logged with its own warning, and finding the id somewhere in the text
    // must not be enough to pay.
    for (const Case& c : {Case{R"(["mail_other","mail_other"])", "'Data' does not list 'mail_a'"},
                          Case{R"([7,-3,1e99,null])", "is not an id"}, Case{R"({"mail_a":70})", "not a list"}}) {
        SCOPED_TRACE(c.reply);
        logged.clear();
        AnswerClaimsWith(c.reply);
        viewer->Show(messages[0], nullptr);
        const int before = Paid();
        viewer->OnClaimGiftPressed();
        ASSERT_TRUE(backend.Succeed("MailClaimGift"));
        Seconds(1.0f);
        EXPECT_EQ(Paid(), before);
        // Neither paid nor recorded, so the message can still be claimed later.
        EXPECT_FALSE(Info().ClientReadOnlyPlayerData().Data()->ClaimedMailGifts.count("mail_a"));
        EXPECT_TRUE(vb::test::AnyContains(logged, c.warning));
        EXPECT_TRUE(viewer->ClaimButton()->interactable()) << "the player may try again";
        viewer->Hide();
        Seconds(0.3f);
    }
}

}  // namespace Pellow::test

namespace Pellow::test {
namespace {

// The main menu's mail button shows how many messages are unread, counted again whenever the mail
// list closes.
TEST_F(MailScreensTest, TheMailButtonsBadgeCountsUnreadMailWhenTheListCloses) {
    vb::GameObject::Create("Seen")->AddComponent<SeenService>();
    vb::Engine::Step();
    NotificationBadge* badge = nullptr;
    // Looks through inactive objects as well, because the badge sits under a button that is
    // switched off.
    for (NotificationBadge* b : vb::GameObject::FindObjectsOfType<NotificationBadge>(true))
        if (b->Type() == SeenType::Mail) badge = b;
    ASSERT_NE(badge, nullptr) << "the mail button has a badge";
    stack->GetViewModel<MainMenuViewModel>()->Show();
    vb::Engine::Step();
    // The button is hidden in this build; shown, its badge listens.
    badge->gameObject()->parentObject()->SetActive(true);
    // This needs every parent to be active too, so it also confirms that the menu is showing.
    ASSERT_TRUE(badge->gameObject()->activeInHierarchy());
    SetMail({Message("m1", May(1), Later()), Message("m2", May(2), Later())});
    list->Show();
    vb::Engine::Step();
    // Closes the way the player does, then gives the new count time to reach the badge.
    list->OnClosePressed();
    Seconds(0.5f);
    EXPECT_TRUE(badge->Container()->activeSelf());
    EXPECT_EQ(badge->CountText()->text(), "2");

    list->Show();
    vb::Engine::Step();
    // ShownBoxes returns its own vector, so opening and closing the viewer inside the loop does
    // not disturb the iteration.
    for (MailMessageBox* box : ShownBoxes()) {
        box->GetComponent<vb::Button>()->onClick.Invoke();
        viewer->OnClosePressed();
        vb::Engine::Step();
    }
    // Both messages are read by now, and closing the list brings the count down from 2 to 0.
    list->OnClosePressed();
    Seconds(0.5f);
    EXPECT_FALSE(badge->Container()->activeSelf()) << "both read";
    // The text is updated even though the container around it is hidden.
    EXPECT_EQ(badge->CountText()->text(), "0");
}

}  // namespace
}  // namespace Pellow::test
