#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/VideoPlayer.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace vb::test {
namespace {

// The fixture clip: 32x16 at 10 frames a second, three frames red, three green, three blue (0.9 s).
std::string Clip() { return std::string(VB_TEST_FIXTURES) + "/video/RedGreenBlue.mp4"; }

Color Middle(const VideoPlayer& player) {
    const auto& frame = player.frameTexture();
    if (!frame) return Color::black();
    const auto& px = frame->pixels32();
    size_t at = (static_cast<size_t>(frame->height() / 2) * frame->width() + frame->width() / 2) * 4;
    return Color(px[at] / 255.0f, px[at + 1] / 255.0f, px[at + 2] / 255.0f, 1);
}

class VideoPlayerTest : public NullRenderFixture {
protected:
    VideoPlayer* MakePlayer(bool loop) {
        auto* p = GameObject::Create("Preview")->AddComponent<VideoPlayer>();
        p->SetPath(Clip());
        p->SetLooping(loop);
        return p;
    }
};

// The frame shown follows the clip's own times, whatever the steps it is advanced by.
TEST_F(VideoPlayerTest, ShowsTheFrameWhoseTimeHasCome) {
    struct Case {
        double at;  // seconds after Play
        Color expected;
    };
    const Case cases[] = {{0.0, Color(1, 0, 0, 1)},  {0.25, Color(1, 0, 0, 1)}, {0.35, Color(0, 1, 0, 1)},
                          {0.55, Color(0, 1, 0, 1)}, {0.65, Color(0, 0, 1, 1)}, {0.85, Color(0, 0, 1, 1)}};
    for (double step : {0.01, 1.0 / 60.0, 0.05}) {
        VideoPlayer* player = MakePlayer(false);
        ASSERT_TRUE(player->Play());
        EXPECT_EQ(player->width(), 32);
        EXPECT_EQ(player->height(), 16);
        double t = 0;
        for (const Case& c : cases) {
            while (t + step <= c.at + 1e-9) {
                player->Advance(step);
                t += step;
            }
            EXPECT_TRUE(Near(Middle(*player), c.expected, 0.1f)) << "step " << step << " at " << c.at;
        }
    }
}

// A looping clip starts again at its end; one that does not loop stops on its last frame.
TEST_F(VideoPlayerTest, LoopsOrStopsAtTheEnd) {
    VideoPlayer* looping = MakePlayer(true);
    VideoPlayer* once = MakePlayer(false);
    ASSERT_TRUE(looping->Play());
    ASSERT_TRUE(once->Play());
    for (int i = 0; i < 150; ++i) {  // 2.5 s
        looping->Advance(1.0 / 60.0);
        once->Advance(1.0 / 60.0);
    }
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_EQ(looping->loops(), 2);
    // 2.5 s is 0.7 s into the third pass: blue.
    EXPECT_TRUE(Near(Middle(*looping), Color(0, 0, 1, 1), 0.1f));
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(once->framesDecoded(), 9);
    EXPECT_TRUE(Near(Middle(*once), Color(0, 0, 1, 1), 0.1f));
}

// Hidden with its object, the player stops and closes the clip; Play starts it again from the start.
TEST_F(VideoPlayerTest, StopsWhenItsObjectIsHiddenAndRestartsFromTheBeginning) {
    VideoPlayer* player = MakePlayer(true);
    ASSERT_TRUE(player->Play());
    for (int i = 0; i < 30; ++i) player->Advance(1.0 / 60.0);
    EXPECT_TRUE(Near(Middle(*player), Color(0, 1, 0, 1), 0.1f));
    player->gameObject()->SetActive(false);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->width(), 0) << "the file is closed";
    player->gameObject()->SetActive(true);
    ASSERT_TRUE(player->Play());
    EXPECT_TRUE(Near(Middle(*player), Color(1, 0, 0, 1), 0.1f));
}

// A clip that is not there, or is no video, is refused with a logged error naming it.
TEST_F(VideoPlayerTest, AClipThatCannotBeReadIsRefused) {
    std::vector<std::string> errors;
    int listener = Log::AddListener([&](const LogEntry& e) {
        if (e.level == LogLevel::Error) errors.push_back(e.text);
    });
    auto* player = GameObject::Create("Preview")->AddComponent<VideoPlayer>();
    player->SetPath(std::string(VB_TEST_FIXTURES) + "/video/nothing.mp4");
    EXPECT_FALSE(player->Play());
    player->SetPath(std::string(VB_TEST_FIXTURES) + "/../TestMain.cpp");
    EXPECT_FALSE(player->Play());
    player->SetClip("../escape");
    EXPECT_FALSE(player->Play());
    Log::RemoveListener(listener);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("nothing.mp4"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("TestMain.cpp"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("../escape"), std::string::npos) << errors[2];
    EXPECT_FALSE(player->isPlaying());
}

class VideoPlayerGLTest : public GLRenderFixture {};

// With a target from the pool, each frame shown is drawn into it.
TEST_F(VideoPlayerGLTest, DrawsTheFrameIntoItsTargetTexture) {
    auto* player = GameObject::Create("Preview")->AddComponent<VideoPlayer>();
    player->SetPath(Clip());
    auto target = RenderTexture::GetTemporary(64, 32, 0);
    player->SetTargetTexture(target);
    ASSERT_TRUE(player->Play());
    EXPECT_TRUE(Near(target->ReadPixel(32, 16), Color(1, 0, 0, 1), 0.1f));
    for (int i = 0; i < 25; ++i) player->Advance(1.0 / 60.0);  // 0.42 s: green
    EXPECT_TRUE(Near(target->ReadPixel(32, 16), Color(0, 1, 0, 1), 0.1f));
    RenderTexture::ReleaseTemporary(target);
}

}  // namespace
}  // namespace vb::test
