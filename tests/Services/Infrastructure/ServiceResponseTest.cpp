#include "Services/Infrastructure/FailureText.h"
#include "Services/Infrastructure/ServiceResponse.h"
#include "Services/Infrastructure/ServiceResponseHandler.h"
#include "WebApi/Infrastructure/ReplyClassifier.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Palquin::Services::Infrastructure;
using Palquin::Services::Infrastructure::Testing::LogCapture;
using Palquin::WebApi::Infrastructure::Classify;
using Palquin::WebApi::Infrastructure::HttpResponse;
using Palquin::WebApi::Infrastructure::TransportResult;

namespace {

HttpResponse<> Reply(TransportResult t, std::int64_t status, const char* body, const char* error = "") {
    return Classify({t, status, error, std::string_view(body)});
}

class RecordingPreprocessor : public IResponsePreprocessor {
public:
    bool answer = false;
    std::vector<ApiResultCode> seen;
    bool Handle(ServiceResponse<>& r) override {
        seen.push_back(r.resultCode);
        return answer;
    }
};

}  // namespace

TEST(ServiceResponse, CopiesEveryFlagOfTheReplyAndWarnsOnceWhenItFailed) {
    LogCapture log;
    HttpResponse<> failed = Reply(TransportResult::ProtocolError, 401, R"({"code":5,"message":"expired"})");
    ServiceResponse<std::string> r(failed, "out");
    EXPECT_EQ(r.errorMessage, std::string("expired"));
    EXPECT_EQ(r.httpStatusCode, 401);
    EXPECT_TRUE(r.isServiceError);
    EXPECT_TRUE(r.isHttpError);
    EXPECT_FALSE(r.isNetworkError);
    EXPECT_FALSE(r.isProtocolError);
    EXPECT_FALSE(r.isSucceeded);
    EXPECT_FALSE(r.isHandled);
    EXPECT_FALSE(r.isInternetNotReachable);
    EXPECT_EQ(r.resultCode, ApiResultCode::InvalidToken);
    EXPECT_EQ(r.output, "out");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, ServiceLog::Level::Warning);
    EXPECT_EQ(log.lines[0].text, "ServiceResponse error: resultCode='InvalidToken' errorMessage='expired' httpStatus=401");
}

TEST(ServiceResponse, WarningLineNamesTheCodeOrItsNumber) {
    struct Case {
        const char* body;
        TransportResult transport;
        std::int64_t status;
        const char* line;  // nullptr: nothing logged
    };
    const Case cases[] = {
        {R"({"code":0})", TransportResult::Success, 200, nullptr},
        {R"({"code":3})", TransportResult::Success, 200, "ServiceResponse error: resultCode='3' errorMessage='' httpStatus=200"},
        {R"({"code":17,"message":"m"})", TransportResult::Success, 200,
         "ServiceResponse error: resultCode='YouAreNotInGroup' errorMessage='m' httpStatus=200"},
        {"", TransportResult::ConnectionError, 0,
         "ServiceResponse error: resultCode='Error' errorMessage='Network request failed.' httpStatus=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        LogCapture log;
        ServiceResponse<> r(Reply(c.transport, c.status, c.body));
        if (c.line) {
            EXPECT_EQ(log.Texts(), std::vector<std::string>{c.line});
        } else {
            EXPECT_TRUE(log.lines.empty());
        }
    }
}

TEST(ServiceResponse, LocalAnswersCopiesAndUnreachableAnswersLogNothing) {
    LogCapture log;
    auto unreachable = ServiceResponse<int>().MarkAsUnreachableInternet();
    EXPECT_TRUE(unreachable.isNetworkError);
    EXPECT_TRUE(unreachable.isInternetNotReachable);
    EXPECT_FALSE(unreachable.isSucceeded);
    EXPECT_FALSE(unreachable.isHandled);
    EXPECT_EQ(unreachable.httpStatusCode, 0);
    EXPECT_EQ(unreachable.resultCode, ApiResultCode::Ok);
    EXPECT_FALSE(unreachable.errorMessage.has_value());

    auto local = ServiceResponse<std::vector<int>>::CreateSucceededResponse({1, 2});
    EXPECT_TRUE(local.isSucceeded);
    EXPECT_EQ(local.httpStatusCode, 200);
    EXPECT_EQ(local.resultCode, ApiResultCode::Ok);
    EXPECT_FALSE(local.errorMessage.has_value());
    EXPECT_FALSE(local.isHandled);
    EXPECT_EQ(local.output, (std::vector<int>{1, 2}));
    EXPECT_TRUE(ServiceResponse<>::CreateSucceededResponse().isSucceeded);

    // A copy under another payload type keeps every flag, handled included.
    ServiceResponse<> failed;
    failed.isHttpError = true;
    failed.isInternetNotReachable = true;
    failed.resultCode = ApiResultCode::YouAreNotInGroup;
    failed.errorMessage = "x";
    failed.Handle(true);
    ServiceResponse<std::string> copy(failed, "o");
    EXPECT_TRUE(copy.isHandled);
    EXPECT_TRUE(copy.isHttpError);
    EXPECT_TRUE(copy.isInternetNotReachable);
    EXPECT_EQ(copy.resultCode, ApiResultCode::YouAreNotInGroup);
    EXPECT_EQ(copy.errorMessage, std::string("x"));
    EXPECT_TRUE(log.lines.empty());
}

TEST(ServiceResponse, NetworkFailureFromTheWireIsNotAnUnreachableAnswer) {
    LogCapture log;
    ServiceResponse<> r(Reply(TransportResult::ConnectionError, 0, "", "Connection refused"));
    EXPECT_TRUE(r.isNetworkError);
    EXPECT_FALSE(r.isInternetNotReachable);
    EXPECT_EQ(r.resultCode, ApiResultCode::Error);
    EXPECT_EQ(r.errorMessage, std::string("Connection refused"));
}

TEST(ServiceResponseHandler, MarksHandledExactlyWhenThePreprocessorSaysSo) {
    LogCapture log;
    RecordingPreprocessor pre;
    ServiceResponseHandler handler(pre);
    HttpResponse<> reply = Reply(TransportResult::Success, 200, R"({"code":1,"message":"general"})");

    auto notHandled = handler.Handle(reply, 5);
    EXPECT_FALSE(notHandled.isHandled);
    EXPECT_EQ(notHandled.output, 5);

    pre.answer = true;
    auto handled = handler.Handle(reply);
    EXPECT_TRUE(handled.isHandled);
    EXPECT_EQ(handled.errorMessage, std::string("general"));
    EXPECT_EQ(pre.seen, (std::vector<ApiResultCode>{ApiResultCode::GeneralError, ApiResultCode::GeneralError}));
    EXPECT_EQ(log.lines.size(), 2u);  // one warning per response built
}

TEST(FailureText, FollowsTheRulesInOrder) {
    struct Case {
        const char* name;
        bool network, unreachable, http;
        std::int64_t status;
        std::int32_t code;
        std::optional<std::string> message;
        const char* expected;
    };
    const Case cases[] = {
        {"no internet", true, true, false, 0, 0, std::nullopt, "ارتباط با اینترنت نداری"},
        {"network error", true, false, false, 0, -1, "Connection refused", "ارتباط با سرور ممکن نیست"},
        {"503 with server text", false, false, true, 503, -1, "busy", "سرور قادر به پاسخگویی نیست"},
        {"HTTP error, code -1, message", false, false, true, 500, -1, "boom", "boom"},
        {"HTTP error, classification text", false, false, true, 502, -1, "Response body is empty.",
         "Response body is empty."},
        {"HTTP error, code -1, blank", false, false, true, 500, -1, " \t", "متاسفانه خطایی رخ داده"},
        {"HTTP error, code -1, null", false, false, true, 500, -1, std::nullopt, "متاسفانه خطایی رخ داده"},
        {"HTTP error with a code", false, false, true, 400, 13, "denied", "متاسفانه خطایی رخ داده"},
        {"server stopped", false, false, false, 200, 24, "maintenance until 10", "maintenance until 10"},
        {"server stopped, no message", false, false, false, 200, 24, std::nullopt, "متاسفانه خطایی رخ داده"},
        {"other api error", false, false, false, 200, 13, "denied", "متاسفانه خطایی رخ داده"},
        {"protocol error", false, false, false, 200, -1, "Response body could not be parsed.",
         "متاسفانه خطایی رخ داده"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServiceResponse<> r;
        r.isNetworkError = c.network;
        r.isInternetNotReachable = c.unreachable;
        r.isHttpError = c.http;
        r.httpStatusCode = c.status;
        r.resultCode = static_cast<ApiResultCode>(c.code);
        r.errorMessage = c.message;
        EXPECT_EQ(FailureText(r), c.expected);
    }
    EXPECT_THROW(FailureText(ServiceResponse<>::CreateSucceededResponse()), std::invalid_argument);
}
