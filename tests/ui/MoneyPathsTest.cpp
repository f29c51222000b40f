#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/mail/MailGifts.h"
#include "foundation/inventory/ClientInventory.h"
#include "foundation/records/ClientEntityData.h"
#include "tests/economy/SaveFolder.h"
#include "tests/ui/DailyRewardsScreensFixture.h"
#include "tests/ui/FakeGameBackend.h"
#include "ui/screens/SettingsViewModel.h"

namespace Pellow::test {
namespace {

// What can happen around one payment.
enum class Around { DoublePress, ReplyTwice, ReplyLate, ReplyFailed, KillAfterPay, KillBeforePay, Restart };

const char* Name(Around a) {
    switch (a) {
        case Around::DoublePress: return "double press";
        case Around::ReplyTwice: return "reply twice";
        case Around::ReplyLate: return "reply late";
        case Around::ReplyFailed: return "reply failed";
        case Around::KillAfterPay: return "kill after pay";
        case Around::KillBeforePay: return "kill before pay";
        case Around::Restart: return "restart";
    }
    return "";
}

// The game's money paths over a real settings.db: daily days of each kind, a mail claim and the
// one-off social-login reward, each paid by the code the screens call, against a backend whose
// answers the test delivers.
class MoneyPathsTest : public DailyRewardsScreensFixture {
protected:
    struct Path {
        const char* name;
        // Starts the payment (a press); the backend's answer, if any, is held.
        std::function<void(MoneyPathsTest&)> press;
        // The backend function that answers, or none for a path paid on the device.
        const char* function;
        int soft, hard;
        // Whether what the path grants (an item, a flag) is owned now.
        std::function<bool(MoneyPathsTest&)> owned;
    };

    void SetUp() override {
        DailyRewardsScreensFixture::SetUp();
        save = std::make_unique<SaveFolder>("velbrook-money");
        // Day 2 is a container.
        std::vector<TitleDataReward> days = {Coins(50), Item("box"), Coins(100), Coins(5, CurrencyType::HC)};
        for (int i = 4; i < 12; ++i) days.push_back(Coins(100 + 25 * i));
        SetDays(days);
        // The social-login reward as the shipped title data has it.
        auto data = std::make_shared<PellowTitleData>(TitleDataService::PellowTitleData());
        TitleDataReward gems;
        gems.IsCurrency = true;
        gems.CurrencyType = CurrencyType::HC;
        gems.Amount = 5;
        data->OneOffRewards.SocialLogin = {gems};
        TitleDataService::SetPellowTitleData(data);
        Reboot();
    }
    void TearDown() override {
        backend.reset();
        save.reset();
        DailyRewardsScreensFixture::TearDown();
    }
    // A new start: the requests of the process before it died died with it.
    void Reboot() {
        backend.reset();
        backend = std::make_unique<FakeGameBackend>();
        backend->functions["MailClaimGift"] = [](const std::string&) {
            return vb::hosted::FakeGameBackend::Answer::Ok(vb::Json{{"Success", true}, {"Data", R"(["gift"])"}}.dump());
        };
        backend->functions["CheckRewardClaimState"] = [](const std::string&) {
            return vb::hosted::FakeGameBackend::Answer::Ok(R"({"Success":true})");
        };
        Restart();
        Info().ClientInventory().LoadDataFromStorage();
        vb::Engine::Step();
        settings = vb::GameObject::Create("Settings")->AddComponent<SettingsViewModel>();
    }
    // What the save holds, read after a new start from it.
    int StoredSoft() { return Info().ClientEntityData().ReadOnlyData()->SoftCurrency; }
    int StoredHard() { return Info().ClientEntityData().ReadOnlyData()->HardCurrency; }

    static PTDMailMessage Gift() {
        PTDMailMessage message;
        message.UID = "gift";
        message.Gifts = std::vector<TitleDataReward>{Coins(50), Coins(20)};
        return message;
    }

    static std::vector<Path> Paths() {
        return {
            {"daily coins day", [](MoneyPathsTest& t) { t.popup->RewardClaimed(t.Event().Days[0], {}); }, nullptr, 50, 0,
             [](MoneyPathsTest& t) { return t.Event().Days[0].Claimed; }},
            {"daily gems day", [](MoneyPathsTest& t) { t.popup->RewardClaimed(t.Event().Days[3], {}); }, nullptr, 0, 5,
             [](MoneyPathsTest& t) { return t.Event().Days[3].Claimed; }},
            {"daily container day", [](MoneyPathsTest& t) { t.service->ClaimRewardForDay(1, nullptr); }, nullptr, 0, 0,
             [](MoneyPathsTest& t) {
                 return t.Event().Days[1].Claimed && t.Info().ClientInventory().OwnsItem("box");
             }},
            {"mail claim",
             [](MoneyPathsTest& t) {
                 t.economy->MailGifts().ClaimGiftsRemote(Gift(), nullptr, nullptr);
             },
             "MailClaimGift", 70, 0,
             [](MoneyPathsTest& t) { return t.Info().ClientReadOnlyPlayerData().Data()->ClaimedMailGifts.count("gift") == 1; }},
            {"one-off social reward", [](MoneyPathsTest& t) { t.settings->FacebookLoginSuccess(); },
             "CheckRewardClaimState", 0, 5,
             [](MoneyPathsTest& t) {
                 return t.Info().ClientReadOnlyPlayerData().Data()->OneOffRewards.FacebookLoginReward;
             }},
        };
    }

    // One pass of the path: the press and, for a backend path, its answer.
    void PayOnce(const Path& p) {
        p.press(*this);
        if (p.function) backend->Succeed(p.function);
        vb::Engine::StepFrames(2);
    }

    // Settings screens claim the social reward once per screen: a new press is a new screen.
    void NewSettingsScreen() {
        if (settings) vb::Destroy(settings->gameObject());
        vb::Engine::Step();
        settings = vb::GameObject::Create("Settings")->AddComponent<SettingsViewModel>();
    }

    void Run(const Path& p, Around around) {
        switch (around) {
            case Around::DoublePress:
                // A second press before the first answer (from a second screen where the first one
                // guards itself).
                p.press(*this);
                NewSettingsScreen();
                p.press(*this);
                if (p.function) backend->ReleaseAll();
                break;
            case Around::ReplyTwice:
                PayOnce(p);
                NewSettingsScreen();
                PayOnce(p);
                break;
            case Around::ReplyLate:
                p.press(*this);
                Seconds(30.0f);
                if (p.function) backend->Succeed(p.function);
                break;
            case Around::ReplyFailed:
                p.press(*this);
                if (p.function) {
                    backend->Fail(p.function, "down");
                    EXPECT_EQ(StoredSoft() + StoredHard(), 0) << "a failed reply pays nothing";
                    EXPECT_FALSE(p.owned(*this));
                    NewSettingsScreen();
                    // Still claimable: the next try pays.
                    PayOnce(p);
                }
                break;
            case Around::KillAfterPay: {
                SaveFolder::Files killed;
                bool taken = false;
                currency->OnCurrencyChanged.Subscribe([&](CurrencyType, int, int) {
                    if (taken) return;
                    killed = save->Kill();
                    taken = true;
                });
                PayOnce(p);
                if (!taken) killed = save->Kill();
                save->Restart(killed);
                Reboot();
                // Whatever the kill left: paid already, or claimable again.
                PayOnce(p);
                break;
            }
            case Around::KillBeforePay: {
                SaveFolder::Files killed = save->Kill();
                p.press(*this);
                save->Restart(killed);
                Reboot();
                PayOnce(p);
                break;
            }
            case Around::Restart:
                PayOnce(p);
                save->Restart();
                Reboot();
                PayOnce(p);
                break;
        }
        vb::Engine::StepFrames(2);
    }

    std::unique_ptr<SaveFolder> save;
    std::unique_ptr<FakeGameBackend> backend;
    SettingsViewModel* settings = nullptr;
};

TEST_F(MoneyPathsTest, EveryPathPaysExactlyOnceAndGrantsWhatWasPaidFor) {
    const std::vector<Around> arounds = {Around::DoublePress,  Around::ReplyTwice,    Around::ReplyLate, Around::ReplyFailed,
                                         Around::KillAfterPay, Around::KillBeforePay, Around::Restart};
    const std::vector<Path> paths = Paths();
    for (const Path& p : paths)
        for (Around around : arounds) {
            SCOPED_TRACE(std::string(p.name) + ", " + Name(around));
            TearDown();
            SetUp();
            Run(p, around);
            // The truth is what a new start reads from the save.
            save->Restart();
            Reboot();
            EXPECT_EQ(StoredSoft(), p.soft);
            EXPECT_EQ(StoredHard(), p.hard);
            EXPECT_EQ(currency->SoftCurrency(), p.soft) << "the wallet reads what the record holds";
            EXPECT_TRUE(p.owned(*this));
        }
}

}  // namespace
}  // namespace Pellow::test
