/*
 * Compares the short code and the log text of a PellowError for each way of building one: from a
 * game code, from a backend code, from a whole BackendError, or from nothing. The prefix tells the
 * source, "tc-" for game codes and "pf-" for backend codes.
 */
#include <gtest/gtest.h>

#include "foundation/errors/PellowError.h"

namespace Pellow::test {
namespace {

using vb::hosted::BackendError;
using vb::hosted::BackendErrorCode;

TEST(PellowErrorTest, ShortCodesAndLogTexts) {
    struct Case {
        PellowError error;
        std::string pretty;
        std::string text;
    };
    // Carries both codes to show which one wins: the game code decides both texts and the backend
    // code is not mentioned. The message is left out too, because only the backend form of the log
    // text prints it.
    PellowError both(PellowErrorCode::AlreadyFriends, "ignored");
    both.BackendErrorCode = BackendErrorCode::ItemNotFound;
    std::vector<Case> cases = {
        {PellowError(PellowErrorCode::MailGiftAlreadyClaimed), "tc-MailGiftAlreadyClaimed",
         "PellowError: code 15(MailGiftAlreadyClaimed)"},
        {PellowError(PellowErrorCode::FriendLimitReached, "too many"), "tc-FriendLimitReached",
         "PellowError: code 2(FriendLimitReached)"},
        {PellowError(BackendErrorCode::ServiceUnavailable, "down"), "pf-ServiceUnavailable",
         "PellowError: backendCode 3(ServiceUnavailable), message: down"},
        {PellowError(BackendError{BackendErrorCode::ConnectionError, ""}), "pf-ConnectionError",
         "PellowError: backendCode 2(ConnectionError)"},
        {both, "tc-AlreadyFriends", "PellowError: code 6(AlreadyFriends)"},
        {PellowError(), "noerror", "PellowError: No error?"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.error.PrettyErrorCode(), c.pretty);
        EXPECT_EQ(c.error.ToString(), c.text);
    }
}

TEST(PellowErrorTest, BuiltFromABackendErrorKeepsItsCodeAndMessage) {
    PellowError e(BackendError{BackendErrorCode::ItemNotFound, "no such item"});
    EXPECT_FALSE(e.PellowErrorCode.has_value());
    EXPECT_EQ(e.BackendErrorCode, BackendErrorCode::ItemNotFound);
    EXPECT_EQ(e.ErrorMessage, "no such item");
}

}  // namespace
}  // namespace Pellow::test
