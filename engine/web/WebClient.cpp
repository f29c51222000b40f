/*
 * Runs each HTTP request as a blocking libcurl transfer on its own thread and hands the outcome
 * back through a promise. Send merges headers, stores a job in the shared state and starts its
 * thread; the thread runs Perform, then stores the result and marks the job finished under the
 * mutex. DeliverFinished, called by the module at the start of a frame, joins finished threads,
 * erases their jobs and settles their promises. One mutex guards the job list, default headers,
 * time-out and generation. It is not recursive, so code holding it must not call a WebClient
 * method that locks it.
 */
#include "engine/web/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <condition_variable>
#include <list>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Log.h"

namespace vb {

namespace {

std::string Lower(std::string s) {
    // The lambda takes unsigned char because tolower is undefined for negative values, which plain
    // char can give for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool SameName(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

// One request in flight. The thread reads request and cancel without the mutex, so request must
// not change once the thread has started; result and finished are written under it. The job may be
// erased only after its thread is joined.
struct Job {
    WebRequest request;
    std::atomic<bool> cancel{false};
    std::shared_ptr<WebPromise> promise;
    std::thread thread;
    bool finished = false;  // guarded by the state's mutex
    WebResult result;
    unsigned generation = 0;
};

// State shared by the callers and the request threads. Jobs sit in a list because each thread
// keeps a pointer to its own job, which must stay valid while others are added or erased.
struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::list<Job> jobs;
    std::map<std::string, WebHeaders> defaults;  // by origin
    float timeout = 15.0f;
    unsigned generation = 0;

    ~State() {
        // A server that never answers must not hold the program's exit for its whole time-out.
        for (auto& j : jobs) j.cancel = true;
        // Every flag is raised before the first join, so the transfers wind down side by side. The
        // mutex is not held here: a finishing thread needs it, and joining while holding it would
        // deadlock. A thread left joinable would terminate the program when its job is destroyed.
        for (auto& j : jobs)
            if (j.thread.joinable()) j.thread.join();
    }
};

State& S() {
    static State state;
    return state;
}

// Delivers finished requests once a frame and forgets the unreported ones of an engine that was reset.
class WebModule : public EngineModule {
public:
    int Order() const override { return -50; }
    void BeginFrame() override { WebClient::DeliverFinished(); }
    void OnEngineReset() override {
        {
            // The generation must rise before CancelAll, which delivers what it stopped. A job
            // stamped 0 then meets a counter of 1 and is erased without settling its promise. The
            // inner scope frees the mutex that CancelAll locks itself.
            std::lock_guard<std::mutex> lock(S().mutex);
            ++S().generation;
        }
        // Nobody is left to take the answers of requests in flight: they stop now.
        WebClient::CancelAll();
    }
};

// Collects the reply body up to limit; over tells Perform that the limit, not the network, ended
// the transfer.
struct BodySink {
    std::string* body;
    size_t limit;
    bool over = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    size_t n = size * count;
    // Written as a subtraction so that the sum cannot overflow; the first test keeps limit - n
    // from wrapping. With a limit of 1000 and 900 bytes held, a chunk of 100 fits exactly, while
    // one of 101 is refused because 900 > 899.
    if (n > sink->limit || sink->body->size() > sink->limit - n) {
        // Returning short makes libcurl stop the transfer with a write error.
        sink->over = true;
        return 0;
    }
    sink->body->append(data, n);
    return n;
}

// A non-zero return makes libcurl abort the transfer, which Perform reports as cancelled.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

// libcurl passes one whole header line at a time. Lines without a colon, such as the blank one
// that ends the headers, are skipped but still return their full size, since any other count would
// fail the transfer.
size_t WriteHeader(char* data, size_t size, size_t count, void* user) {
    std::string line(data, size * count);
    auto* headers = static_cast<WebHeaders*>(user);
    if (line.rfind("HTTP/", 0) == 0) {
        headers->clear();  // a new response (after a 100 Continue) starts its own headers
        return size * count;
    }
    auto colon = line.find(':');
    if (colon == std::string::npos) return size * count;
    auto trim = [](std::string s) {
        size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
        return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
    };
    // Splitting at the first colon keeps later ones in the value: "X-Time: 10:30" gives "X-Time"
    // and "10:30".
    headers->emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    return size * count;
}

std::string WithQuery(const std::string& url, const std::vector<std::pair<std::string, std::string>>& query) {
    if (query.empty()) return url;
    std::string out = url;
    // A URL that already has a query is continued with &. For example, "/list?a=1" with the pair
    // q, "x y" becomes "/list?a=1&q=x%20y".
    char sep = url.find('?') == std::string::npos ? '?' : '&';
    for (auto& [name, value] : query) {
        out += sep;
        out += WebClient::Escape(name) + "=" + WebClient::Escape(value);
        sep = '&';
    }
    return out;
}

// Where the request goes, for logs: no query, no user information.
std::string LoggedAddress(const std::string& url) {
    std::string out = url.substr(0, url.find_first_of("?#"));
    auto scheme = out.find("://");
    auto at = out.find('@', scheme == std::string::npos ? 0 : scheme + 3);
    auto slash = out.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    // An @ after the first slash belongs to the path and is kept.
    if (scheme != std::string::npos && at != std::string::npos && (slash == std::string::npos || at < slash))
        out = out.substr(0, scheme + 3) + out.substr(at + 1);
    return out;
}

// Blocks for the whole transfer, so it runs on the job's thread; it takes no lock and shares only
// the cancel flag. A failed transfer loses its partial body, while a status of 400 or more keeps
// body and headers so the caller can read the server's explanation.
WebResult Perform(const WebRequest& request, const WebHeaders& headers, float timeout, const std::atomic<bool>* cancel) {
    WebResult result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = WebErrorKind::Network;
        result.message = "could not start a request";
        return result;
    }
    std::string url = WithQuery(request.url, request.query);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Never wider than the web's two schemes, whatever a caller asks for.
    const bool narrowed = request.protocols == "http" || request.protocols == "https";
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, narrowed ? request.protocols.c_str() : "http,https");
    // A 3xx reply therefore comes back as it is, and ok() is true for it because its status is
    // below 400.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for time-outs, which do not work reliably in a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout * 1000.0f));
    std::string method = request.method.empty() ? "GET" : request.method;
    if (method == "GET") {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    if (method != "GET" && method != "HEAD") {
        // libcurl does not copy this data, so the request must outlive the transfer; the job holds
        // it until the thread is joined. The explicit size lets a body contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    curl_slist* list = nullptr;
    for (auto& [name, value] : headers) list = curl_slist_append(list, (name + ": " + value).c_str());
    // A name with nothing after the colon removes the header that libcurl would add by itself.
    list = curl_slist_append(list, "Expect:");  // no 100-continue round trip for bodies
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    // Counts the bytes as they arrive, which also covers replies that declare no length.
    BodySink sink{&result.body, request.maxBodyBytes};
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    // A server that says how long its reply is gets refused before any of it arrives.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    // Progress calls are off by default; without this line the cancel flag would never be read.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, cancel);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, WriteHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &result.headers);
    CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK) {
        result.error = WebErrorKind::Network;
        if (sink.over || code == CURLE_FILESIZE_EXCEEDED)
            result.message = "the reply is larger than its limit of " + std::to_string(request.maxBodyBytes) + " bytes";
        else if (code == CURLE_ABORTED_BY_CALLBACK)
            result.message = "cancelled";
        else
            result.message = curl_easy_strerror(code);
        result.body.clear();
        result.body.shrink_to_fit();
    } else {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
        if (result.status >= 400) {
            result.error = WebErrorKind::Http;
            result.message = "HTTP " + std::to_string(result.status);
        }
    }
    // The list must live until the transfer ends, as libcurl keeps only a pointer to it.
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);
    return result;
}

void EnsureCurl() {
    // Global set-up has to finish before any request thread uses libcurl; call_once makes
    // concurrent first callers wait for it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

std::string WebResult::Header(const std::string& name) const {
    for (auto& [n, v] : headers)
        if (SameName(n, name)) return v;
    return {};
}

std::string WebClient::Origin(const std::string& url) {
    auto scheme = url.find("://");
    if (scheme == std::string::npos) return {};
    std::string s = Lower(url.substr(0, scheme));
    if (s != "http" && s != "https") return {};
    size_t start = scheme + 3;
    size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    auto at = authority.rfind('@');
    if (at != std::string::npos) authority = authority.substr(at + 1);
    std::string host = authority, port;
    // A bracketed IPv6 host has colons of its own, so the port is looked for only after the
    // closing bracket.
    if (!authority.empty() && authority[0] == '[') {
        auto close = authority.find(']');
        if (close == std::string::npos) return {};
        host = authority.substr(0, close + 1);
        if (close + 1 < authority.size() && authority[close + 1] == ':') port = authority.substr(close + 2);
    } else if (auto colon = authority.rfind(':'); colon != std::string::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty()) return {};
    if (port.empty()) port = s == "https" ? "443" : "80";
    return s + "://" + Lower(host) + ":" + port;
}

std::string WebClient::Escape(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Works on bytes, so a UTF-8 "é" becomes %C3%A9. The unsigned type keeps the shift below
    // within the 16 digits.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void WebClient::SetDefaultHeader(const std::string& url, const std::string& name, const std::string& value) {
    std::string origin = Origin(url);
    if (origin.empty()) {
        Log::Warning("[WebClient] default headers need an http or https address");
        return;
    }
    std::lock_guard<std::mutex> lock(S().mutex);
    auto& list = S().defaults[origin];
    for (auto& [n, v] : list)
        if (SameName(n, name)) {
            v = value;
            return;
        }
    list.emplace_back(name, value);
}

void WebClient::RemoveDefaultHeader(const std::string& url, const std::string& name) {
    std::lock_guard<std::mutex> lock(S().mutex);
    // An address without a valid origin gives an empty key, which SetDefaultHeader never stores,
    // so nothing is found.
    auto it = S().defaults.find(Origin(url));
    if (it == S().defaults.end()) return;
    auto& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(), [&](auto& h) { return SameName(h.first, name); }), list.end());
}

// Returns a copy, which the caller can use after the lock is released.
WebHeaders WebClient::DefaultHeaders(const std::string& url) {
    std::lock_guard<std::mutex> lock(S().mutex);
    auto it = S().defaults.find(Origin(url));
    return it == S().defaults.end() ? WebHeaders{} : it->second;
}

void WebClient::ClearDefaultHeaders() {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().defaults.clear();
}

float WebClient::defaultTimeout() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().timeout;
}

void WebClient::SetDefaultTimeout(float seconds) {
    std::lock_guard<std::mutex> lock(S().mutex);
    // Zero, a negative number or NaN restores 15 seconds.
    S().timeout = seconds > 0.0f ? seconds : 15.0f;
}

std::shared_ptr<WebPromise> WebClient::Send(const WebRequest& request) {
    EnsureCurl();
    Engine::Module<WebModule>();
    auto promise = std::make_shared<WebPromise>();
    // DefaultHeaders and defaultTimeout lock the mutex themselves, so both are called before Send
    // takes it.
    WebHeaders headers = DefaultHeaders(request.url);
    for (const auto& given : request.headers) {
        // The search includes headers already appended from the request, so a name given twice
        // there is sent once, with its last value.
        auto same = std::find_if(headers.begin(), headers.end(), [&](auto& h) { return SameName(h.first, given.first); });
        if (same != headers.end())
            same->second = given.second;
        else
            headers.push_back(given);
    }
    float timeout = request.timeoutSeconds > 0.0f ? request.timeoutSeconds : defaultTimeout();
    Log::Info("[WebClient] " + (request.method.empty() ? std::string("GET") : request.method) + " " +
              LoggedAddress(request.url));
    // Held until the thread handle is stored: the new thread needs this mutex to mark itself
    // finished, so DeliverFinished cannot see the job before it can be joined.
    std::lock_guard<std::mutex> lock(S().mutex);
    Job& job = S().jobs.emplace_back();
    job.request = request;
    job.promise = promise;
    job.generation = S().generation;
    Job* jp = &job;
    job.thread = std::thread([jp, headers, timeout] {
        WebResult result = Perform(jp->request, headers, timeout, &jp->cancel);
        std::lock_guard<std::mutex> inner(S().mutex);
        jp->result = std::move(result);
        jp->finished = true;
        S().changed.notify_all();
    });
    return promise;
}

void WebClient::Send(const WebRequest& request, std::function<void(const WebResult&)> done) {
    auto promise = Send(request);
    // Both handlers share one callable, and a promise settles one way, so done runs once.
    auto shared = std::make_shared<std::function<void(const WebResult&)>>(std::move(done));
    promise->Then([shared](const WebResult& r) { (*shared)(r); }).Catch([shared](const WebResult& r) { (*shared)(r); });
}

int WebClient::pending() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return static_cast<int>(S().jobs.size());
}

void WebClient::DeliverFinished() {
    std::vector<std::pair<std::shared_ptr<WebPromise>, WebResult>> ready;
    {
        std::lock_guard<std::mutex> lock(S().mutex);
        for (auto it = S().jobs.begin(); it != S().jobs.end();) {
            if (!it->finished) {
                ++it;
                continue;
            }
            // Joining under the lock cannot deadlock: finished was set while the thread held the
            // mutex, and it takes no lock after releasing it.
            it->thread.join();
            if (it->generation == S().generation) ready.emplace_back(it->promise, std::move(it->result));
            it = S().jobs.erase(it);
        }
    }
    // Promises settle after the lock is released, because a handler may call Send. The jobs are
    // already erased, so pending() inside a handler does not count the rest of this batch.
    for (auto& [promise, result] : ready) promise->Settle(std::move(result));
}

void WebClient::CancelAll() {
    std::unique_lock<std::mutex> lock(S().mutex);
    // The wait below releases the mutex, letting the threads store their results.
    for (Job& j : S().jobs) j.cancel = true;
    // libcurl asks the progress callback several times a second, waits included.
    S().changed.wait(lock, [] { return std::all_of(S().jobs.begin(), S().jobs.end(), [](const Job& j) { return j.finished; }); });
    lock.unlock();
    DeliverFinished();
}

// On a time-out it returns false and leaves the remaining requests running. With no jobs it
// returns true without waiting.
bool WebClient::WaitAll(float seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(S().mutex);
            bool allDone = std::all_of(S().jobs.begin(), S().jobs.end(), [](const Job& j) { return j.finished; });
            if (!allDone && !S().changed.wait_until(lock, until, [] {
                    return std::all_of(S().jobs.begin(), S().jobs.end(), [](const Job& j) { return j.finished; });
                }))
                return false;
        }
        DeliverFinished();
        // A handler may have started another request.
        if (pending() == 0) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
    }
}

}  // namespace vb
