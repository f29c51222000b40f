// Headless: 200 chat messages arriving in one frame on an open friend chat (records, counters, toasts
// queued and the list appended and reloaded for each), and a 50-row chat list reloaded with measured
// heights. Goals: the frame within 5 ms, the reload within 2 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/time/TimeService.h"
#include "hosted/FakeMessagingBroker.h"
#include "online/backend/ProfileService.h"
#include "online/messaging/MessagingService.h"
#include "online/messaging/SharedMessagingUtils.h"
#include "online/social/SeenService.h"
#include "ui/chat/ChatScroller.h"
#include "ui/chat/FriendChatViewModel.h"
#include "ui/widgets/NotificationService.h"

namespace {

using namespace Pellow;

// Each player has a pair of ids. The channel name and the broker connection use the first, while
// the friend list is keyed by the title id, which is also what a message carries as its
// "playerid".
const std::string kLocal = "B000000000000002", kLocalTitle = "TB00000000000002";
const std::string kFriend = "A000000000000001", kFriendTitle = "TA00000000000001";

struct OpenChat {
    std::shared_ptr<vb::hosted::FakeMessagingBroker> broker = vb::hosted::FakeMessagingBroker::Create();
    MessagingService* messaging = nullptr;
    ChatScroller* scroller = nullptr;
    std::string channel = SharedMessagingUtils::GetFriendChannelID(kLocal, kFriend);

    OpenChat() {
        vb::Log::SetEchoLevel(vb::LogLevel::Warning);
        vb::Engine::Reset();
        vb::AssetDatabase::SetDataRoot(VB_SOURCE_DATA_DIR);
        vb::SceneManager::SetDataRoot(VB_SOURCE_DATA_DIR);
        vb::StoredSettings::UseInMemory();
        ClientPlayerInfo::SetPlayerIDsFromRemote(kLocal, kLocalTitle);
        auto* services = vb::GameObject::Create("Services");
        auto* profile = services->AddComponent<ProfileService>();
        services->AddComponent<SeenService>();
        messaging = services->AddComponent<MessagingService>();
        NotificationService::Create(nullptr);
        profile->ClientPlayerFriends().SetFriends({{kFriendTitle, {kFriend, kFriendTitle, "Ada", FriendRecord::Status::Friend}}});
        auto* ui = vb::GameObject::Create("UI");
        ui->AddComponent<vb::RectTransform>();
        ui->AddComponent<vb::Canvas>();
        auto* scaler = ui->AddComponent<vb::CanvasScaler>();
        scaler->SetUiScaleMode(vb::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({1080, 1920});
        // The friend chat as the main menu's scene holds it.
        vb::GameObject* screen = vb::SceneFile::InstantiatePrefab("FriendChatScreen", ui->transform());
        scroller = screen->GetComponent<FriendChatViewModel>()->Scroller();
        scroller->Init();
        vb::Engine::Step();
        messaging->ConnectToPubnub(broker->Connect(kLocal));
        messaging->RefreshChannels();
        scroller->Show(channel);
        vb::Engine::StepFrames(4);
        // The measuring font is loaded by the time a chat opens in the game (the menus' texts have
        // been laid out with it): not a cost of the first timed frame.
        scroller->CalculateTextMessageHeight("warm up");
    }
    ~OpenChat() { vb::Engine::Reset(); }
    void Publish(int i) {
        broker->PublishAs(kFriend, channel,
                          {{"messagetype", "1"}, {"playerid", kFriendTitle},
                           {"msg", SharedMessagingUtils::EncodeMessage("message number " + std::to_string(i) + " about the dunk")}});
    }
};

void BM_TwoHundredMessagesInOneFrame(benchmark::State& state) {
    OpenChat chat;
    for (auto _ : state) {
        state.PauseTiming();
        // Reopens the chat untimed, so that the answer to this request is not mixed into the
        // measured frame. The channel stays the same, so messages pile up on the broker over the
        // iterations.
        chat.scroller->Show(chat.channel);
        vb::Engine::StepFrames(4);
        for (int i = 0; i < 200; ++i) chat.Publish(i);
        state.ResumeTiming();
        vb::Engine::Step();  // all 200 are delivered in this frame
    }
    // Read once after the last iteration, so it is the final row count and not an average.
    state.counters["rows"] = static_cast<double>(chat.scroller->Rows().size());
}
// A fixed count bounds the pile of messages: 10 iterations of 200 publish 2,000, however fast the
// machine is.
BENCHMARK(BM_TwoHundredMessagesInOneFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FiftyRowReloadWithMeasuredHeights(benchmark::State& state) {
    OpenChat chat;
    // Published once before timing, so every iteration reloads the same history.
    for (int i = 0; i < 50; ++i) chat.Publish(i);
    vb::Engine::Step();
    for (auto _ : state) {
        chat.scroller->Show(chat.channel);
        // Both the request and the frame that answers it are timed.
        vb::Engine::Step();  // the history answer: 50 rows made, measured and the list reloaded
    }
    state.counters["rows"] = static_cast<double>(chat.scroller->Rows().size());
}
BENCHMARK(BM_FiftyRowReloadWithMeasuredHeights)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
