/*
 * Converts between typed values and the texts of the signed requests. A call turns its body into
 * text with ParseBody and passes a Handler to BLAPIHelpers; when the answer comes, the Handler
 * parses it and calls the typed callback with either a result or an error. The Async forms use the
 * same path, with a Completer as the callback that stores the outcome in a shared ApiTask.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "kit/rest/ApiError.h"
#include "kit/rest/ApiResponse.h"
#include "kit/rest/ApiTask.h"
#include "kit/rest/BLAPIHelpers.h"

namespace Brightloop {

// A typed layer over the signed requests: bodies are records (or texts) written as compact JSON,
// answers are parsed into the result type (a record with Serialize, or std::string for the text as it
// came). Errors become ApiError: the error body's "code" and "message", the code then replaced by the
// HTTP status.
class BLAPIJsonHelper {
public:
    using Pairs = BLAPIHelpers::Pairs;
    template <class T> using Callback = std::function<void(const T* result, const ApiError* error)>;

    template <class T> static void Get(const std::string& url, const Pairs& queries, const Pairs& headers, Callback<T> cb) {
        BLAPIHelpers::GET(url, queries, headers, Handler<T>(std::move(cb)));
    }
    template <class T> static void Get(const std::string& url, Callback<T> cb) { Get<T>(url, {}, {}, std::move(cb)); }
    // The result type comes first because it must be named, while B is deduced from the body:
    // Post<Reply>(url, body, cb).
    template <class T, class B>
    static void Post(const std::string& url, const B& body, const Pairs& queries, const Pairs& headers, Callback<T> cb) {
        BLAPIHelpers::POST(url, ParseBody(body), queries, headers, Handler<T>(std::move(cb)));
    }
    template <class T, class B> static void Post(const std::string& url, const B& body, Callback<T> cb) {
        Post<T>(url, body, {}, {}, std::move(cb));
    }
    template <class T, class B>
    static void Put(const std::string& url, const B& body, const Pairs& queries, const Pairs& headers, Callback<T> cb) {
        BLAPIHelpers::PUT(url, ParseBody(body), queries, headers, Handler<T>(std::move(cb)));
    }
    template <class T, class B> static void Put(const std::string& url, const B& body, Callback<T> cb) {
        Put<T>(url, body, {}, {}, std::move(cb));
    }

    template <class T>
    static std::shared_ptr<ApiTask<T>> GetAsync(const std::string& url, const Pairs& queries, const Pairs& headers) {
        // The task is shared between the caller and the pending callback, so it lives until the
        // answer even if the caller drops it. A refused header is thrown from the call below, and
        // then no task is returned.
        auto task = std::make_shared<ApiTask<T>>();
        Get<T>(url, queries, headers, Completer(task));
        return task;
    }
    template <class T, class B>
    static std::shared_ptr<ApiTask<T>> PostAsync(const std::string& url, const B& body, const Pairs& queries,
                                                 const Pairs& headers) {
        auto task = std::make_shared<ApiTask<T>>();
        Post<T>(url, body, queries, headers, Completer(task));
        return task;
    }
    template <class T, class B>
    static std::shared_ptr<ApiTask<T>> PutAsync(const std::string& url, const B& body, const Pairs& queries,
                                                const Pairs& headers) {
        auto task = std::make_shared<ApiTask<T>>();
        Put<T>(url, body, queries, headers, Completer(task));
        return task;
    }

    // A text is sent as it is; a record as compact JSON of its fields.
    static std::string ParseBody(const std::string& body) { return body; }
    // A null pointer becomes an empty body, since building a std::string from null is undefined.
    static std::string ParseBody(const char* body) { return body ? body : ""; }
    template <vb::SerializableRecord B> static std::string ParseBody(const B& body) {
        return vb::RecordToText(body, false);
    }
    static ApiError TryParseError(const vb::WebResult& error);
    // The answer text as a T; false (with the ApiError) when it does not parse.
    template <class T> static bool ParseResult(const std::string& text, T& out, ApiError& error) {
        // Text results skip parsing and therefore cannot fail here; the branch is chosen at
        // compile time, so std::string needs no Serialize.
        if constexpr (std::is_same_v<T, std::string>) {
            out = text;
            return true;
        } else {
            if (vb::RecordFromText(text, out)) return true;
            // The request itself succeeded, so there is no HTTP error status to give; 0 marks an
            // answer that could not be read.
            error.code = 0;
            error.message = "Response format is not valid : " + text;
            return false;
        }
    }
    template <class T> static std::string ResultText(const T& result) {
        if constexpr (std::is_same_v<T, std::string>)
            return result;
        else
            return vb::RecordToText(result, false);
    }

private:
    // Both ways to fail, a failed request and an unreadable answer, meet at the end of the lambda,
    // so the callback is called once with an error. A missing callback is skipped but the outcome
    // is still logged.
    template <class T> static BLAPIHelpers::Callback Handler(Callback<T> cb) {
        return [cb](const vb::WebResult* response, const vb::WebResult* failure) {
            ApiError error;
            if (failure) {
                error = TryParseError(*failure);
            } else {
                // The result lives only in this block: the callback must copy what it wants to
                // keep. T needs a default constructor for this.
                T result{};
                if (ParseResult(response->body, result, error)) {
                    if (cb) cb(&result, nullptr);
                    vb::Log::Info("[BL REST] API response: " + ResultText(result));
                    return;
                }
            }
            if (cb) cb(nullptr, &error);
            vb::Log::Error("[BL REST] API error: " + std::to_string(error.code) + " " + error.message);
        };
    }
    // Copies the value or the error into the response, because the pointers are valid only during
    // the call. Handler passes exactly one of them, which keeps ApiResponse's rule that exactly
    // one side is set.
    template <class T> static Callback<T> Completer(std::shared_ptr<ApiTask<T>> task) {
        return [task](const T* result, const ApiError* error) {
            ApiResponse<T> r;
            if (result) r.response = *result;
            if (error) r.error = *error;
            task->Complete(std::move(r));
        };
    }
};

}  // namespace Brightloop
