/*
 * Runs the avatar service's picture download against a real HTTP server on the loopback, with a
 * fake portrait renderer standing behind it. A test files a player with a picture address, asks
 * for the avatar, and runs frames until either the picture arrives or a portrait request shows
 * that the download was given up. The server's request count tells whether anything was sent. The
 * last two tests call the address rule and the decoder directly, with no server traffic.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/Log.h"
#include "online/social/AvatarDownload.h"
#include "tests/kit/rest/LoopbackBackend.h"
#include "tests/online/social/AvatarFixture.h"

namespace Pellow::test {
namespace {

using Texture = AvatarService::Texture;

// A PNG of w x h pixels: red, green and blue by position, opaque.
std::string Png(int w, int h) {
    // The cast comes before the multiplication, so the byte count is worked out in size_t rather
    // than int.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            // The divisor is at least 1, so a picture one pixel wide or high does not divide by
            // zero. With w = 3, red runs 0, 127, 255.
            p[0] = static_cast<uint8_t>(x * 255 / std::max(1, w - 1));
            p[1] = static_cast<uint8_t>(y * 255 / std::max(1, h - 1));
            p[2] = static_cast<uint8_t>((x * 7 + y * 13) & 0xFF);
            p[3] = 255;
        }
    std::string out;
    stbi_flip_vertically_on_write(0);  // a screenshot may have left it set
    // The encoder may hand over its output in pieces, so the callback appends. It reaches the
    // string through the context pointer because a plain function pointer cannot capture. The last
    // argument is the length of a row in bytes.
    stbi_write_png_to_func([](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
                           &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

// The header of a PNG that says it is that large (its pixels are those of a small one).
std::string Claiming(int w, int h) {
    std::string png = Png(4, 4);
    for (int i = 0; i < 4; ++i) {
        // In a PNG the width is at bytes 16 to 19 and the height at 20 to 23, highest byte first.
        // 20000 is 0x4E20, so its four bytes are 00 00 4E 20. Nothing else changes, so the body
        // stays as small as a 4 x 4 picture.
        png[16 + i] = static_cast<char>((w >> (24 - 8 * i)) & 0xFF);
        png[20 + i] = static_cast<char>((h >> (24 - 8 * i)) & 0xFF);
    }
    return png;
}

// Avatar pictures from a loopback server, the one listed host.
class AvatarDownloadTest : public AvatarFixture {
protected:
    void SetUp() override {
        AvatarFixture::SetUp();
        // Must follow the base SetUp, which creates the service and gives it an empty host list.
        avatars->SetAvatarHosts({"127.0.0.1"});
        // Short enough that the slow answer below, sent after 1.2 seconds, comes too late, while
        // the tests stay quick.
        avatars->SetDownloadTimeout(0.3f);
        server.server.Get("/ada.png", [](const httplib::Request&, httplib::Response& res) { res.set_content(Png(3, 2), "image/png"); });
        // The body is a good picture, so only the status can make this download fail.
        server.server.Get("/missing.png", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content(Png(3, 2), "image/png");
        });
        server.server.Get("/page.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body>Not a picture</body></html>", "text/html");
        });
        server.server.Get("/slow.png", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1200));
            res.set_content(Png(3, 2), "image/png");
        });
        // A correct eight-byte PNG signature followed by filler: it looks like a PNG at the start
        // but has no usable header.
        server.server.Get("/bad.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string("\x89PNG\r\n\x1a\n", 8) + std::string(300, '\x5a'), "image/png");
        });
        // The header survives the cut and gives an acceptable 64 x 64, so the failure has to come
        // from the pixel data.
        server.server.Get("/cut.png", [](const httplib::Request&, httplib::Response& res) {
            std::string png = Png(64, 64);
            res.set_content(png.substr(0, png.size() / 2), "image/png");
        });
        server.server.Get("/huge.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(Claiming(20000, 20000), "image/png");
        });
        // The target host is not on the list, and the redirect itself must count as a failure.
        server.server.Get("/moved.png", [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", "http://10.0.0.1/a.png");
        });
    }

    // Runs frames until the condition holds (the web answers in a later frame).
    static void Until(const std::function<bool()>& done, float seconds = 5.0f) {
        // Reaching the deadline is not reported here: the loop just ends, so callers check their
        // condition again afterwards.
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (!done() && std::chrono::steady_clock::now() < until) {
            vb::WebClient::WaitAll(0.02f);
            vb::Engine::Step();
        }
    }

    // Outlives TearDown, which cancels open requests, because members are destroyed only after it
    // has run.
    Brightloop::test::LoopbackBackend server;
};

TEST_F(AvatarDownloadTest, APictureAtAListedAddressIsShownAndKept) {
    File(cAda, cAdaMaster, server.Url("/ada.png"));
    Texture got;
    // False means not answered yet; the picture comes through the callback in a later frame.
    EXPECT_FALSE(avatars->GetAvatarForPlayer(cAda, [&](Texture t) { got = t; }));
    Until([&] { return got != nullptr; });
    ASSERT_TRUE(got);
    EXPECT_EQ(got->width(), 3);
    EXPECT_EQ(got->height(), 2);
    // Rows are kept bottom first: the PNG's first row (green 0) is the texture's top row.
    EXPECT_NEAR(got->GetPixel(2, 1).r, 1.0f, 0.01f);
    EXPECT_NEAR(got->GetPixel(2, 1).g, 0.0f, 0.01f);
    // Row 0 of the texture is the PNG's second row, where green is 1 * 255 / 1 = 255, read back as
    // 1.0.
    EXPECT_NEAR(got->GetPixel(0, 0).g, 1.0f, 0.01f);
    EXPECT_TRUE(generator.requests.empty()) << "no portrait when the picture came";
    EXPECT_EQ(avatars->Cached(cAda), got);
    EXPECT_EQ(server.Count(), 1u);
    EXPECT_TRUE(avatars->GetAvatarForPlayer(cAda, nullptr)) << "asked once: kept for the run";
    EXPECT_EQ(server.Count(), 1u);
}

TEST_F(AvatarDownloadTest, AFailedDownloadOrABrokenPictureGivesThePortraitAndKeepsNothingOfIt) {
    for (const char* path : {"/missing.png", "/page.png", "/slow.png", "/bad.png", "/cut.png", "/huge.png", "/moved.png"}) {
        SCOPED_TRACE(path);
        // Each path gets its own player, since the portrait kept for an earlier one would
        // otherwise answer the next request.
        const std::string id = std::string("T") + path;
        File(id, std::string("M") + path, server.Url(path));
        // The server's count runs on through the loop, so each pass compares with its own starting
        // value.
        size_t before = server.Count();
        Texture got;
        avatars->GetAvatarForPlayer(id, [&](Texture t) { got = t; });
        // Waits for the portrait request rather than the callback, which cannot run until Complete
        // answers that request.
        Until([&] { return !generator.requests.empty(); });
        ASSERT_EQ(generator.requests.size(), 1u) << "the portrait is rendered in its place";
        EXPECT_EQ(avatars->Cached(id), nullptr) << "nothing of the download is kept";
        Texture portrait = generator.Complete();
        EXPECT_EQ(got, portrait);
        EXPECT_EQ(avatars->Cached(id), portrait);
        EXPECT_EQ(server.Count(), before + 1) << "one request, and no redirect followed";
    }
}

TEST_F(AvatarDownloadTest, AddressesOutsideTheRuleAreNeverAsked) {
    const std::string port = std::to_string(server.port);
    // Several of these carry the live server's port, so a request let through by mistake could
    // show up in the final count. They include a user name before the host, a line break that
    // would add a header, and a longer host that merely begins with the listed one.
    const std::vector<std::string> urls = {"file:///etc/passwd", "http://10.0.0.1/a.png", "ftp://h/a",
                                           "https://example.com/a.png", "http://user@127.0.0.1:" + port + "/ada.png",
                                           "http://127.0.0.1:" + port + "/ada.png\r\nX: y", "gopher://127.0.0.1:" + port + "/ada.png",
                                           "http://127.0.0.1.example.com:" + port + "/ada.png"};
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        const std::string id = "T" + url;
        File(id, "M" + url, url);
        Texture got;
        avatars->GetAvatarForPlayer(id, [&](Texture t) { got = t; });
        // Checked without running a frame, so the refusal has to happen inside the call itself.
        EXPECT_EQ(vb::WebClient::pending(), 0) << "no request is started";
        ASSERT_EQ(generator.requests.size(), 1u) << "the portrait, at once";
        Texture portrait = generator.Complete();
        EXPECT_EQ(got, portrait);
        EXPECT_EQ(avatars->Cached(id), portrait);
    }
    EXPECT_EQ(server.Count(), 0u);
}

TEST_F(AvatarDownloadTest, TheRuleAllowsHttpsToListedHostsAndPlainHttpOnlyToTheLoopback) {
    const std::vector<std::string> hosts = {"pics.example.net", "127.0.0.1"};
    struct Case {
        const char* url;
        bool allowed;
    };
    // Scheme and host match in any letter case and a port is allowed, but the host must match as a
    // whole. A listed name used as a prefix, in the path or after a user name is refused, as are
    // an empty port and a backslash. The loopback's name is refused because only its number is
    // listed.
    for (Case c : {Case{"https://pics.example.net/u/1.png", true}, Case{"HTTPS://PICS.example.NET:8443/a.png", true},
                   Case{"http://pics.example.net/a.png", false}, Case{"https://pics.example.net.evil.org/a.png", false},
                   Case{"https://evil.org/pics.example.net/a.png", false}, Case{"https://x@pics.example.net/a.png", false},
                   Case{"https://pics.example.net:/a.png", false}, Case{"http://127.0.0.1:8080/a.png", true},
                   Case{"https://127.0.0.1/a.png", true}, Case{"http://localhost/a.png", false},
                   Case{"https://pics.example.net\\@evil.org/a.png", false}}) {
        SCOPED_TRACE(c.url);
        vb::WebRequest request;
        EXPECT_EQ(AvatarDownload::MakeRequest(c.url, hosts, 10.0f, request), c.allowed);
        // The request's fields are checked only when the rule accepted the address.
        if (!c.allowed) continue;
        EXPECT_EQ(request.maxBodyBytes, AvatarDownload::cMaxBytes);
        EXPECT_EQ(request.timeoutSeconds, 10.0f);
        // Exactly one scheme is permitted, not a list of both.
        EXPECT_TRUE(request.protocols == "https" || request.protocols == "http");
    }
}

TEST_F(AvatarDownloadTest, PicturesAreMeasuredBeforeTheyAreDecoded) {
    std::string why;
    // 1024 is the largest side accepted and 1025 the first refused; a height of 1 keeps the test
    // pictures small.
    EXPECT_TRUE(AvatarDownload::Decode(Png(1024, 1), &why)) << why;
    EXPECT_FALSE(AvatarDownload::Decode(Png(1025, 1), &why));
    EXPECT_NE(why.find("1025x1"), std::string::npos) << why;
    // The data holds only 4 x 4 pixels, so a reason naming 2000x2000 shows that the size was read
    // from the header.
    EXPECT_FALSE(AvatarDownload::Decode(Claiming(2000, 2000), &why));
    EXPECT_NE(why.find("2000x2000"), std::string::npos) << why;
    EXPECT_FALSE(AvatarDownload::Decode(Claiming(20000, 20000), &why));
    // One byte over the limit on the download's size, then no bytes at all: both give no picture.
    EXPECT_FALSE(AvatarDownload::Decode(std::string(AvatarDownload::cMaxBytes + 1, 'x'), &why));
    EXPECT_FALSE(AvatarDownload::Decode("", &why));
}

}  // namespace
}  // namespace Pellow::test
