/*
 * Runs the kit's signed download and upload helpers against a server in the test process and
 * checks the reported result, the status code and the authorization header. Downloads are signed
 * over the URL and uploads over the body, and the tests compute the expected signature from the
 * same text. The results arrive through callbacks that fill local variables, so a test steps
 * frames until its callback has run before it reads them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "kit/core/tools/WebUtils.h"
#include "tests/kit/rest/LoopbackBackend.h"
#include "tests/kit/rest/RestFixture.h"

namespace Brightloop::test {
namespace {

class WebUtilsSignedTest : public RestFixture {
protected:
    void SetUp() override {
        RestFixture::SetUp();
        backend.server.Get("/file", [](const httplib::Request&, httplib::Response& res) { res.set_content("payload", "text/plain"); });
        backend.server.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
        backend.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        backend.server.Post("/upload", [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
        // The process id in the name keeps test processes running side by side from sharing one
        // file.
        path = std::filesystem::temp_directory_path() / ("velbrook-webutils-" + std::to_string(::getpid()));
        // Removing a file that does not exist is no error, so this also works on a first run.
        std::filesystem::remove(path);
    }
    void TearDown() override {
        std::filesystem::remove(path);
        RestFixture::TearDown();
    }
    LoopbackBackend backend;
    std::filesystem::path path;
};

TEST_F(WebUtilsSignedTest, DownloadsAreSignedOverTheUrl) {
    struct Case {
        std::string route;
        bool success;
        long status;
        std::string log;
    } cases[] = {
        {"/file", true, 200, "File downloaded: "},
        {"/empty", false, 200, "Response code 200. The response data is empty."},
        {"/missing", false, 404, "File download error: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        vb::LogCapture logs;
        // `success` starts as the opposite of the expected value and `status` at -1, so values the
        // callback did not write cannot pass.
        bool done = false, success = !c.success;
        long status = -1;
        WebUtils::DownloadFileWAuthorization(backend.Url(c.route), path.string(), [&](bool ok, long code) {
            done = true;
            success = ok;
            status = code;
        });
        // The callback refers to locals of this pass, so it has to have run before the pass ends.
        ASSERT_TRUE(StepUntil([&] { return done; }));
        EXPECT_EQ(success, c.success);
        EXPECT_EQ(status, c.status);
        EXPECT_TRUE(logs.Contains(c.log));
        const SeenRequest seen = backend.Seen().back();
        EXPECT_EQ(seen.Header("authorization"),
                  "hmac 4032af8d61035123906e58e067140cc5 " + BackendSignature(kSecret, backend.Url(c.route)));
    }
    // The three cases share one path and only the first succeeds. Finding "payload" after the last
    // shows that neither the empty answer nor the 404 replaced or removed the earlier download.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "payload");
}

TEST_F(WebUtilsSignedTest, UploadsAreSignedOverTheBodyAndNeedTheSecret) {
    bool done = false, success = false;
    long status = 0;
    const std::string body = "{\"score\":12}";
    WebUtils::UploadData(backend.Url("/upload"), body, [&](bool ok, long code) {
        done = true;
        success = ok;
        status = code;
    });
    ASSERT_TRUE(StepUntil([&] { return done; }));
    EXPECT_TRUE(success);
    EXPECT_EQ(status, 200);
    const SeenRequest seen = backend.Seen().back();
    EXPECT_EQ(seen.body, body);
    EXPECT_EQ(seen.Header("Content-Type"), "application/json");
    EXPECT_EQ(seen.Header("authorization"), "hmac 4032af8d61035123906e58e067140cc5 " + BackendSignature(kSecret, body));

    // From here on both helpers must refuse: each reports failure once, and the upload gives
    // status 0 because no server answered.
    BLSigningSecret::Override("");
    int calls = 0;
    WebUtils::UploadData(backend.Url("/upload"), body, [&](bool ok, long code) {
        ++calls;
        EXPECT_FALSE(ok);
        EXPECT_EQ(code, 0);
    });
    WebUtils::DownloadFileWAuthorization(backend.Url("/file"), path.string(), [&](bool ok, long) {
        ++calls;
        EXPECT_FALSE(ok);
    });
    // Waiting before counting gives a request that was sent after all the time to reach the
    // server.
    vb::WebClient::WaitAll(2.0f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(backend.Count(), 1u) << "only the first upload reached the server";
}

}  // namespace
}  // namespace Brightloop::test
