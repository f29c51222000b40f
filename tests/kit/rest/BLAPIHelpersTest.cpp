/*
 * Exercises the signing, URL building, logging and typed JSON parts of the kit's REST helpers,
 * mostly by sending real HTTP requests to a loopback server and reading what arrived. The fixture
 * gives that server one catch-all answer; a test passes an Outcome callback to a request, steps
 * frames until the outcome is done, then compares the recorded request with a signature computed
 * apart from the kit. Reading the outcome or the server's list before that stepping would show
 * nothing yet. Token and URL functions need no server and are checked against fixed answers, with
 * the openssl command line as a second opinion where it is installed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "kit/core/BLMainSettings.h"
#include "kit/rest/BLAPIHelpers.h"
#include "kit/rest/BLAPIJsonHelper.h"
#include "kit/rest/BLSigningSecret.h"
#include "tests/kit/rest/LoopbackBackend.h"
#include "tests/kit/rest/RestFixture.h"

namespace Brightloop::test {
namespace {

// What one signed request reported.
struct Outcome {
    bool done = false;
    std::optional<vb::WebResult> response, error;
    // The lambda keeps `this`, so the Outcome must stay alive and in place until the callback has
    // run; the tests hold it on the stack and step until `done`.
    BLAPIHelpers::Callback Callback() {
        return [this](const vb::WebResult* r, const vb::WebResult* e) {
            // Comparing the two null checks fails both when neither pointer is set and when both
            // are.
            EXPECT_NE(r == nullptr, e == nullptr) << "exactly one of response and error";
            // The results arrive as pointers, so they are copied for the test to read after the
            // callback has returned.
            if (r) response = *r;
            if (e) error = *e;
            done = true;
        };
    }
};

// Returns what the command printed, without trailing line ends. The exit status is dropped, so a
// command that could not start and one that printed nothing both give an empty text, which is how
// the caller detects a missing openssl.
std::string Shell(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

class BLAPIHelpersTest : public RestFixture {

protected:
    // Every other route answers, echoing nothing; the test reads what the server saw.
    void AnswerAll() {
        // httplib tries routes in the order they were added, so a route added after this catch-all
        // for the same method would not be reached. A test that needs answers of its own sets up a
        // second backend.
        auto ok = [](const httplib::Request&, httplib::Response& res) { res.set_content("{\"ok\":true}", "application/json"); };
        backend.server.Get(".*", ok);
        backend.server.Post(".*", ok);
        backend.server.Put(".*", ok);
        backend.server.Patch(".*", ok);
    }
    void SetUp() override {
        RestFixture::SetUp();
        AnswerAll();
    }
    // The signature part of "HMAC <key id> <signature>", checked against the backend's own computation.
    void ExpectSigned(const SeenRequest& seen, const std::string& signedText) {
        // `signedText` is what the caller holds to be signed: the full URL for a GET, the body for
        // the methods that send one. The fixed key id is the MD5 of the test secret, as the
        // openssl test confirms.
        EXPECT_EQ(seen.Header("Authorization"), "HMAC 407070cda060033128bedd0b7bbf8557 " + BackendSignature(kSecret, signedText));
        EXPECT_EQ(seen.Header("x-app-version"), vb::Application::version());
    }
    LoopbackBackend backend;
};

TEST_F(BLAPIHelpersTest, SignatureMatchesTheKnownAnswerAndOpenSsl) {
    EXPECT_EQ(BLAPIHelpers::CreateToken(""), "SW3JP6LSbq5QDsC8N6EicGuI+JY86/CJnQJF+uMT4kE");
    EXPECT_EQ(BLAPIHelpers::CreateToken("http://127.0.0.1:8080/v1/abtests/com.example.velbrook?first_opened=2024-03-07"),
              "tvmdpNusV2Cl1Yk/rE9f6/LGQFCF4dqkT5jaOtCPFog");
    EXPECT_EQ(BLAPIHelpers::GetBitString(), "407070cda060033128bedd0b7bbf8557");

    // The skip leaves the test here, after the fixed answers above have been checked.
    if (Shell("command -v openssl").empty()) GTEST_SKIP() << "openssl is not installed";
    // The messages go into single quotes in a shell command, so one with a single quote in it
    // would break the command. The set covers an empty text, a URL, JSON quotes and UTF-8 bytes.
    for (std::string message : {std::string(""), std::string("http://127.0.0.1:8080/v1/abtests/com.example.velbrook?first_opened=2024-03-07"),
                                std::string("{\"a\":\"b c\",\"n\":1}"), std::string("caf\xC3\xA9 & more")}) {
        // `printf '%s'` adds no line end and leaves backslashes alone; with a stray newline
        // openssl would sign a different message.
        std::string expected = Shell("printf '%s' '" + message + "' | openssl dgst -sha256 -hmac " + kSecret + " -binary | base64");
        // An HMAC-SHA256 has 32 bytes, which Base64 turns into 11 groups of 4, or 44 characters,
        // the last being a single '='. The kit's token leaves that one out, hence the first 43.
        ASSERT_EQ(expected.size(), 44u);
        EXPECT_EQ(BLAPIHelpers::CreateToken(message), expected.substr(0, 43)) << message;
    }
    EXPECT_EQ(Shell(std::string("printf '%s' ") + kSecret + " | openssl dgst -md5 -r | cut -d' ' -f1"),
              BLAPIHelpers::GetBitString());
}

TEST_F(BLAPIHelpersTest, SignaturesAndKeyIds) {
    for (std::string message : std::vector<std::string>{"", "a", "ab", "abc", "http://x/?q=1", std::string(1000, 'z')}) {
        std::string token = BLAPIHelpers::CreateToken(message);
        // The digest size does not depend on the message, so an empty text and 1000 characters
        // both give 43.
        EXPECT_EQ(token.size(), 43u) << message;
        EXPECT_EQ(token.find('='), std::string::npos) << message;
    }
    // A default string_view has a null data pointer, unlike "", and must still sign as the empty
    // message.
    EXPECT_EQ(BLAPIHelpers::CreateToken(std::string_view()), BLAPIHelpers::CreateToken(""));
    // The two header builders differ in the case of the scheme word; the requests checked by
    // ExpectSigned carry the upper-case one.
    EXPECT_EQ(BLAPIHelpers::CreateAuthorizationHeader("body"), "hmac 407070cda060033128bedd0b7bbf8557 " + BackendSignature(kSecret, "body"));
    EXPECT_EQ(BLAPIHelpers::HmacAuthorization("body"), "HMAC 407070cda060033128bedd0b7bbf8557 " + BackendSignature(kSecret, "body"));

    // An ApiKey is used trimmed, and read again for every key id.
    BLMainSettings::settings()->ApiKey = "  key-7 \t";
    EXPECT_EQ(BLAPIHelpers::GetBitString(), "key-7");
    BLMainSettings::settings()->ApiKey = "";
    // With no ApiKey the id goes back to 32 characters, and two calls in a row must agree.
    EXPECT_EQ(BLAPIHelpers::GetBitString(), BLAPIHelpers::GetBitString());
    EXPECT_EQ(BLAPIHelpers::GetBitString().size(), 32u);

    for (auto texts : std::vector<std::vector<std::string>>{{}, {"a"}, {"device", "42", "x"}, {std::string(300, '/')}}) {
        std::string id = BLAPIHelpers::CreateUniqueId(texts);
        EXPECT_EQ(id.size(), 10u);
        // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
        for (char c : id) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << id;
    }
}

// Parameters join with '?' or, when the base already has a query, with '&'. Keys and values are
// both form-encoded: a space becomes '+', a literal '+' becomes %2B, and the two UTF-8 bytes of an
// accented letter become %C3%A9. An empty value keeps its '='.
TEST_F(BLAPIHelpersTest, QueryBuilder) {
    struct Case {
        std::string base;
        BLAPIHelpers::Pairs params;
        std::string url;
    } cases[] = {
        {"http://h/p", {}, "http://h/p"},
        {"http://h/p?x=1", {}, "http://h/p?x=1"},
        {"http://h/p", {{"a", "1"}}, "http://h/p?a=1"},
        {"http://h/p?x=1", {{"a", "1"}, {"b", "2"}}, "http://h/p?x=1&a=1&b=2"},
        {"http://h/p", {{"campaign", "Summer Sale & more"}}, "http://h/p?campaign=Summer+Sale+%26+more"},
        {"http://h/p", {{"k y", "caf\xC3\xA9/?=+"}}, "http://h/p?k+y=caf%C3%A9%2F%3F%3D%2B"},
        {"http://h/p", {{"e", ""}}, "http://h/p?e="},
    };
    for (const Case& c : cases) {
        vb::LogCapture logs;
        EXPECT_EQ(BLAPIHelpers::BuildUrlWithParams(c.base, c.params), c.url);
        // The URL is logged exactly when there were parameters to add, so the first two cases must
        // log nothing.
        EXPECT_EQ(logs.Contains("BL URL is :"), !c.params.empty()) << c.url;
    }
}

TEST_F(BLAPIHelpersTest, GetWithQueryIsSignedOverTheRawTarget) {
    Outcome outcome;
    BLAPIHelpers::GET(backend.Url("/v1/items"), {{"first_opened", "2024-03-07"}, {"campaign", "a b&c"}},
                      {{"x-extra", "1"}}, outcome.Callback());
    ASSERT_TRUE(StepUntil([&] { return outcome.done; }));
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(outcome.response->body, "{\"ok\":true}");
    auto seen = backend.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].target, "/v1/items?first_opened=2024-03-07&campaign=a+b%26c");
    // The signed text is the URL as sent, with the query still encoded; signing the decoded "a
    // b&c" would give another signature.
    ExpectSigned(seen[0], backend.Origin() + seen[0].target);
    EXPECT_EQ(seen[0].Header("x-extra"), "1");
}

TEST_F(BLAPIHelpersTest, BodiesAreSignedAndPatchWaitsASecond) {
    Outcome post, put, patch;
    BLAPIHelpers::POST(backend.Url("/post"), "{\"n\":1}", post.Callback());
    BLAPIHelpers::PUT(backend.Url("/put"), "plain body", {{"q", "1"}}, {}, put.Callback());
    // Taken just before the PATCH call. The server runs in this process and stamps arrivals with
    // the same steady clock, so the two times can be subtracted.
    auto patchCalled = std::chrono::steady_clock::now();
    vb::Json payload = vb::Json::object();
    // The keys are added out of alphabetical order on purpose: the body must keep insertion order,
    // and the signature covers exactly those bytes.
    payload["zeta"] = 1;
    payload["alpha"] = "b";
    BLAPIHelpers::PATCH(backend.Url("/patch"), payload, {}, {{"x-extra", "2"}}, patch.Callback());
    ASSERT_TRUE(StepUntil([&] { return post.done && put.done && patch.done; }));
    EXPECT_TRUE(post.response && put.response && patch.response);

    auto seen = backend.Seen();
    ASSERT_EQ(seen.size(), 3u);
    // The three requests overlap and may arrive in any order, so they are told apart by method,
    // not by index.
    for (const SeenRequest& s : seen) {
        SCOPED_TRACE(s.method);
        // For these methods the body alone is signed; the PUT's "?q=1" is not part of the signed
        // text.
        ExpectSigned(s, s.body);
        if (s.method == "POST") {
            EXPECT_EQ(s.body, "{\"n\":1}");
        }
        if (s.method == "PUT") {
            EXPECT_EQ(s.body, "plain body");
            EXPECT_EQ(s.target, "/put?q=1");
        }
        if (s.method == "PATCH") {
            EXPECT_EQ(s.body, "{\"zeta\":1,\"alpha\":\"b\"}");
            EXPECT_EQ(s.Header("Content-Type"), "application/json");
            EXPECT_EQ(s.Header("x-extra"), "2");
            EXPECT_GE(s.arrived - patchCalled, std::chrono::seconds(1));
        }
    }
}

TEST_F(BLAPIHelpersTest, RequestLogsKeepTheCurlFormWithoutValues) {
    vb::LogCapture logs;
    Outcome get, put, post;
    BLAPIHelpers::GET(backend.Url("/g"), {{"network", "net"}, {"trackerToken", "tok123"}}, {{"x-device-id", "dev-9"}},
                      get.Callback());
    BLAPIHelpers::PUT(backend.Url("/p"), "{\"secretbody\":1}", put.Callback());
    BLAPIHelpers::POST(backend.Url("/p"), "{\"secretbody\":2}", post.Callback());
    ASSERT_TRUE(StepUntil([&] { return get.done && put.done && post.done; }));
    // Masking goes by parameter name: the network value stays readable while the tracker token is
    // replaced.
    std::string url = backend.Url("/g") + "?network=net&trackerToken=***";
    EXPECT_TRUE(logs.Contains("[BL REST] GET Request sent : curl " + url +
                              " -H \"Authorization: ***\" -H \"x-app-version: ***\" -H \"x-device-id: ***\" "));
    EXPECT_EQ(logs.Count("[BL REST] POST Request sent : curl -v \"" + backend.Url("/p") +
                         "\" -d '***' -H \"Authorization: ***\" -H \"x-app-version: ***\" "),
              2);  // the PUT too
    auto seen = backend.Seen();
    ASSERT_EQ(seen.size(), 3u);
    for (const vb::LogEntry& e : logs.Entries()) {
        // substr(5) drops "HMAC ", leaving the key id and signature to search for in the log.
        for (const SeenRequest& s : seen) EXPECT_EQ(e.text.find(s.Header("Authorization").substr(5)), std::string::npos) << e.text;
        for (std::string leak : {"tok123", "dev-9", "secretbody", kSecret, "407070cda060033128bedd0b7bbf8557"})
            EXPECT_EQ(e.text.find(leak), std::string::npos) << e.text;
    }
    // A repeated parameter is masked at both places, while the other parameter and the fragment
    // stay as they were.
    EXPECT_EQ(BLAPIHelpers::RedactUrl("http://h/p?trackerToken=a&b=2&trackerToken=c#f"),
              "http://h/p?trackerToken=***&b=2&trackerToken=***#f");
}

// Names are compared without regard to case, both against the headers the kit adds itself and
// among the caller's own, as "a" and "A" show. The refusal is thrown from the call itself, so no
// callback is needed.
TEST_F(BLAPIHelpersTest, RepeatedHeadersAreRefusedBeforeSending) {
    for (std::string name : {"Authorization", "x-app-version", "authorization"}) {
        EXPECT_THROW(BLAPIHelpers::GET(backend.Url("/g"), {}, {{name, "v"}}, nullptr), std::invalid_argument) << name;
        EXPECT_THROW(BLAPIHelpers::POST(backend.Url("/g"), "b", {}, {{name, "v"}}, nullptr), std::invalid_argument);
        EXPECT_THROW(BLAPIHelpers::PATCH(backend.Url("/g"), vb::Json::object(), {}, {{name, "v"}}, nullptr),
                     std::invalid_argument);
    }
    EXPECT_THROW(BLAPIHelpers::PUT(backend.Url("/g"), "b", {}, {{"a", "1"}, {"A", "2"}}, nullptr), std::invalid_argument);
    // Gives a request that had slipped through a chance to reach the server before the count is
    // read.
    vb::Engine::StepFrames(3);
    vb::WebClient::WaitAll(2.0f);
    EXPECT_EQ(backend.Count(), 0u);
}

// A missing secret is reported through the callback's error, not by an exception, and the message
// names the setting to fill in.
TEST_F(BLAPIHelpersTest, WithoutASecretNothingIsSent) {
    BLSigningSecret::Override("");
    vb::LogCapture logs;
    Outcome get, post, patch;
    BLAPIHelpers::GET(backend.Url("/g"), get.Callback());
    BLAPIHelpers::POST(backend.Url("/p"), "b", post.Callback());
    BLAPIHelpers::PATCH(backend.Url("/p"), vb::Json::object(), {}, {}, patch.Callback());
    ASSERT_TRUE(StepUntil([&] { return get.done && post.done && patch.done; }));
    for (Outcome* o : {&get, &post, &patch}) {
        ASSERT_TRUE(o->error);
        EXPECT_NE(o->error->message.find("VELBROOK_KIT_SIGNING_SECRET"), std::string::npos);
    }
    EXPECT_TRUE(logs.Contains("VELBROOK_KIT_SIGNING_SECRET is not set", vb::LogLevel::Error));
    EXPECT_TRUE(BLAPIHelpers::CreateToken("x").empty());
    vb::WebClient::WaitAll(2.0f);
    EXPECT_EQ(backend.Count(), 0u);
}

// A record the typed layer parses.
struct Item {
    std::string name;
    int64_t count = 0;
    // One function serves both directions: it fills an Item from a reply and writes one as a
    // request body, where the order of these calls gives the order of the keys.
    void Serialize(vb::FieldIO& io) {
        io("name", name);
        io("count", count);
    }
};

TEST_F(BLAPIHelpersTest, TypedLayerReportsApiErrors) {
    LoopbackBackend api;  // routes of its own, ahead of any catch-all
    api.server.Post("/echo", [](const httplib::Request&, httplib::Response& res) { res.set_content("{\"ok\":true}", "application/json"); });
    api.server.Get("/item", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"name\":\"box\",\"count\":3}", "application/json");
    });
    api.server.Get("/json-error", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("{\"message\":\"no such item\"}", "application/json");
    });
    api.server.Get("/text-error", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("not found", "text/plain");
    });
    api.server.Get("/garbage", [](const httplib::Request&, httplib::Response& res) { res.set_content("<html>", "text/html"); });
    // A set `count` marks a case that must parse; the others expect an error. The code is 404 when
    // the error body is JSON with a message, but 0 when the body cannot be read as such, even
    // though /text-error also answers 404.
    struct Case {
        std::string path;
        std::optional<int64_t> count;
        int64_t code;
        std::string message;
    } cases[] = {
        {"/item", 3, 0, ""},
        {"/json-error", std::nullopt, 404, "no such item"},
        {"/text-error", std::nullopt, 0, "Error format is not valid : not found"},
        {"/garbage", std::nullopt, 0, "Response format is not valid : <html>"},
    };
    for (const Case& c : cases) {
        auto task = BLAPIJsonHelper::GetAsync<Item>(api.Url(c.path), {}, {});
        ASSERT_TRUE(StepUntil([&] { return task->done(); })) << c.path;
        const auto& r = task->result();
        EXPECT_NE(r.response.has_value(), r.error.has_value());
        if (c.count) {
            ASSERT_TRUE(r.response) << c.path;
            EXPECT_EQ(r.response->count, *c.count);
        } else {
            ASSERT_TRUE(r.error) << c.path;
            EXPECT_EQ(r.error->code, c.code) << c.path;
            EXPECT_EQ(r.error->message, c.message) << c.path;
        }
    }
    Item body{"crate", 2};
    // With std::string as the result type the reply comes back as raw text, not parsed.
    auto posted = BLAPIJsonHelper::PostAsync<std::string>(api.Url("/echo"), body, {}, {});
    ASSERT_TRUE(StepUntil([&] { return posted->done(); }));
    ASSERT_TRUE(posted->result().response);
    EXPECT_EQ(*posted->result().response, "{\"ok\":true}");
    // The earlier GETs were each waited for, so the last recorded request is this POST.
    EXPECT_EQ(api.Seen().back().body, "{\"name\":\"crate\",\"count\":2}");
}

}  // namespace
}  // namespace Brightloop::test
