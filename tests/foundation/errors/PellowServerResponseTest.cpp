/*
 * Feeds raw reply texts to PellowServerResponse::FromReply and checks the success flag, the two
 * error codes, the data and the award it reads from them. A reply that is too large, empty or not
 * a JSON object becomes a failure with a game error code, so callers get a response object in
 * those cases too. The last test covers the wording shown to the player for backend codes.
 */
#include <gtest/gtest.h>

#include "foundation/errors/PellowServerResponse.h"
#include "foundation/online/PlayfabUtils.h"

namespace Pellow::test {
namespace {

using vb::hosted::BackendErrorCode;

TEST(PellowServerResponseTest, RepliesReadAsTheFunctionsWriteThem) {
    struct Case {
        std::string name, result;
        bool tooLarge;
        bool success;
        std::optional<PellowErrorCode> game;
        std::optional<BackendErrorCode> backend;
        std::string message, data;
        int hardCurrency;
    };
    // Leaving out "playFabErrorCode" differs from sending null. Left out, the backend code
    // defaults to Unknown and hides the game code, so 5 is lost; with an explicit null, 5 is read
    // as PlayerOnBlockedList. In the game column {} means no code, while PellowErrorCode{} is a
    // code that is present with its zero value. The too-large flag wins even over a readable
    // result.
    const std::vector<Case> cases = {
        {"success only: the default backend code", R"({"success": true})", false, true, {}, BackendErrorCode::Unknown, "", "", 0},
        {"game code without a null backend code", R"({"success": false, "pellowErrorCode": 5, "errorMessage": "blocked"})",
         false, false, {}, BackendErrorCode::Unknown, "blocked", "", 0},
        {"game code with a null backend code",
         R"({"success": false, "pellowErrorCode": 5, "playFabErrorCode": null, "errorMessage": "blocked"})", false, false,
         PellowErrorCode::PlayerOnBlockedList, {}, "blocked", "", 0},
        {"both codes: the backend one", R"({"success": false, "pellowErrorCode": 5, "playFabErrorCode": 1001})", false,
         false, {}, BackendErrorCode::AccountNotFound, "", "", 0},
        {"keys in another case", R"({"SUCCESS": true, "Data": "[1]", "HardCurrencyAwarded": 50, "PlayFabErrorCode": null})",
         false, true, PellowErrorCode{}, {}, "", "[1]", 50},
        {"too large, with a result", R"({"success": true, "data": "x"})", true, false,
         PellowErrorCode::FunctionResultToLarge, {}, "", "", 0},
        {"no result", "", false, false, PellowErrorCode::Unknown, {}, "", "", 0},
        {"an array", R"([{"success": true}])", false, false, PellowErrorCode::Unknown, {}, "", "", 0},
        {"not JSON", "<html>500</html>", false, false, PellowErrorCode::Unknown, {}, "", "", 0},
        {"\"success\" as text", R"({"success": "true", "playFabErrorCode": null, "pellowErrorCode": null})", false, false,
         {}, {}, "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reply = PellowServerResponse::FromReply(c.result, c.tooLarge);
        EXPECT_EQ(reply.Success, c.success);
        EXPECT_EQ(reply.Error.PellowErrorCode, c.game);
        EXPECT_EQ(reply.Error.BackendErrorCode, c.backend);
        // Only compared where the case gives a message, so a text that FromReply may supply itself
        // is not checked.
        if (!c.message.empty()) {
            EXPECT_EQ(reply.Error.ErrorMessage.value_or(""), c.message);
        }
        EXPECT_EQ(reply.Data, c.data);
        EXPECT_EQ(reply.HardCurrencyAwarded, c.hardCurrency);
    }
}

// Two of these codes have a sentence of their own. The other two get a general text that repeats
// the code's name, and InvalidParamsRequest appears there as "InvalidParams".
TEST(PellowServerResponseTest, BackendCodesReadForThePlayer) {
    EXPECT_EQ(PlayfabUtils::ErrorMessageFromCode(BackendErrorCode::AccountNotFound),
              "No account with that name has been found");
    EXPECT_EQ(PlayfabUtils::ErrorMessageFromCode(BackendErrorCode::UsersAlreadyFriends),
              "You are already friends with this user");
    EXPECT_EQ(PlayfabUtils::ErrorMessageFromCode(BackendErrorCode::InvalidParamsRequest),
              "Error 'InvalidParams' \n code InvalidParams");
    EXPECT_EQ(PlayfabUtils::ErrorMessageFromCode(BackendErrorCode::LinkedDeviceAlreadyClaimed),
              "Error 'LinkedDeviceAlreadyClaimed' \n code LinkedDeviceAlreadyClaimed");
}

}  // namespace
}  // namespace Pellow::test
