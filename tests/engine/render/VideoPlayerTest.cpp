#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/FFmpegLibrary.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/VideoClipInfo.h"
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

// A player that keeps time only plays as a decoding one does, frame for frame, on the test clip and on
// every shipped preview clip (whose frames come in another order than they are shown), looping or not,
// whatever the steps.
TEST_F(VideoPlayerTest, KeepingTimeOnlyFollowsTheDecodedClip) {
    std::vector<std::string> clips = {Clip()};
    for (const char* name : {"bonus_01", "bonus_02", "bonus_03"})
        clips.push_back(std::string(VB_SOURCE_DATA_DIR) + "/video/" + name + ".mp4");
    for (const std::string& clip : clips) {
        for (bool loop : {false, true}) {
            for (double step : {1.0 / 60.0, 0.037, 0.25}) {
                auto* decoding = GameObject::Create("Decoding")->AddComponent<VideoPlayer>();
                auto* timing = GameObject::Create("Timing")->AddComponent<VideoPlayer>();
                decoding->SetPath(clip);
                timing->SetPath(clip);
                timing->SetTimingOnly(true);
                decoding->SetLooping(loop);
                timing->SetLooping(loop);
                ASSERT_TRUE(decoding->Play()) << clip;
                ASSERT_TRUE(timing->Play()) << clip;
                EXPECT_EQ(timing->width(), decoding->width()) << clip;
                EXPECT_EQ(timing->height(), decoding->height()) << clip;
                ASSERT_TRUE(timing->frameTexture());
                EXPECT_EQ(timing->frameTexture()->width(), decoding->width());
                std::string where = clip + (loop ? " looping" : " once") + ", step " + std::to_string(step);
                for (int i = 0; i < static_cast<int>(7.0 / step); ++i) {
                    decoding->Advance(step);
                    timing->Advance(step);
                    ASSERT_EQ(timing->isPlaying(), decoding->isPlaying()) << where << ", step " << i;
                    ASSERT_NEAR(timing->time(), decoding->time(), 1e-6) << where << ", step " << i;
                    ASSERT_EQ(timing->framesDecoded(), decoding->framesDecoded()) << where << ", step " << i;
                    ASSERT_EQ(timing->loops(), decoding->loops()) << where << ", step " << i;
                }
                EXPECT_EQ(timing->isPlaying(), loop) << where;
                DestroyImmediate(decoding->gameObject());
                DestroyImmediate(timing->gameObject());
            }
        }
    }
}

// Keeping time only decodes nothing: the frame stays blank, and FFmpeg's libraries are not even loaded
// (asked in a fresh process of this test, where nothing decoded before).
TEST_F(VideoPlayerTest, KeepingTimeOnlyLoadsNoDecoder) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto* player = GameObject::Create("Preview")->AddComponent<VideoPlayer>();
            player->SetPath(Clip());
            player->SetTimingOnly(true);
            bool played = player->Play();
            for (int i = 0; i < 40; ++i) player->Advance(1.0 / 60.0);
            bool blank = true;
            for (uint8_t v : player->frameTexture()->pixels32()) blank = blank && v == 0;
            std::exit(played && std::abs(player->time() - 0.6) < 1e-6 && blank && !FFmpegLibrary::isLoaded() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // And decoding loads them.
    VideoPlayer* player = MakePlayer(false);
    ASSERT_TRUE(player->Play());
    EXPECT_TRUE(FFmpegLibrary::isLoaded());
}

// The header reader refuses what is no clip, naming why, and a timing-only player logs it.
TEST_F(VideoPlayerTest, AHeaderThatCannotBeReadIsRefused) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("vb-clipinfo-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ifstream in(Clip(), std::ios::binary);
    std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(whole.size(), 200u);
    size_t moov = whole.find("moov");
    ASSERT_NE(moov, std::string::npos);
    auto write = [&dir](const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    };
    // The movie box's size made larger than the file.
    std::string oversized = whole;
    oversized[moov - 4] = '\x7f';
    const std::string cases[] = {
        (dir / "missing.mp4").string(),
        std::string(VB_TEST_FIXTURES) + "/../TestMain.cpp",
        write("empty.mp4", ""),
        write("cut.mp4", whole.substr(0, moov + 40)),
        write("oversized.mp4", oversized),
    };
    for (const std::string& path : cases) {
        VideoClipInfo info;
        std::string why;
        EXPECT_FALSE(info.Read(path, &why)) << path;
        EXPECT_FALSE(why.empty()) << path;
        std::vector<std::string> errors;
        int listener = Log::AddListener([&](const LogEntry& e) {
            if (e.level == LogLevel::Error) errors.push_back(e.text);
        });
        auto* player = GameObject::Create("Preview")->AddComponent<VideoPlayer>();
        player->SetTimingOnly(true);
        player->SetPath(path);
        EXPECT_FALSE(player->Play()) << path;
        Log::RemoveListener(listener);
        ASSERT_EQ(errors.size(), 1u) << path;
        EXPECT_NE(errors[0].find(fs::path(path).filename().string()), std::string::npos) << errors[0];
    }
    VideoClipInfo info;
    ASSERT_TRUE(info.Read(Clip(), nullptr));
    EXPECT_EQ(info.frameCount(), 9);
    EXPECT_NEAR(info.duration(), 0.9, 1e-6);
    fs::remove_all(dir);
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
