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
        bool serverWrote;  // the message came in the server's envelope
        const char* expected;
    };
    const Case cases[] = {
        {"no internet", true, true, false, 0, 0, std::nullopt, false, "ارتباط با اینترنت نداری"},
        {"network error", true, false, false, 0, -1, "Connection refused", false, "ارتباط با سرور ممکن نیست"},
        {"503 with server text", false, false, true, 503, -1, "busy", true, "سرور قادر به پاسخگویی نیست"},
        {"HTTP error, code -1, message", false, false, true, 500, -1, "boom", true, "boom"},
        {"HTTP error, classification text", false, false, true, 502, -1, "Response body is empty.", false,
         "متاسفانه خطایی رخ داده"},
        {"HTTP error, code -1, blank", false, false, true, 500, -1, " \t", true, "متاسفانه خطایی رخ داده"},
        {"HTTP error, code -1, null", false, false, true, 500, -1, std::nullopt, true, "متاسفانه خطایی رخ داده"},
        {"HTTP error with a code", false, false, true, 400, 13, "denied", true, "متاسفانه خطایی رخ داده"},
        {"server stopped", false, false, false, 200, 24, "maintenance until 10", true, "maintenance until 10"},
        {"server stopped, no message", false, false, false, 200, 24, std::nullopt, true, "متاسفانه خطایی رخ داده"},
        {"other api error", false, false, false, 200, 13, "denied", true, "متاسفانه خطایی رخ داده"},
        {"protocol error", false, false, false, 200, -1, "Response body could not be parsed.", false,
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
        r.isServiceError = c.serverWrote;
        EXPECT_EQ(FailureText(r), c.expected);
    }
    EXPECT_THROW(FailureText(ServiceResponse<>::CreateSucceededResponse()), std::invalid_argument);
}

namespace {
bool HasLatinLetter(const std::string& text) {
    for (char c : text)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return false;
}
}  // namespace

// Every kind of failure the reply classification tells apart, from the transfer's
// outcome to the text the prompt shows: Persian, unless the server wrote it.
TEST(FailureText, EveryFailureKindOfTheClassificationIsShownInPersian) {
    using Palquin::WebApi::Infrastructure::TransferOutcome;
    struct Case {
        const char* name;
        TransportResult transport;
        std::int64_t status;
        const char* body;  // nullptr: nothing downloaded
        const char* error;
        const char* expected;
    };
    const char* sorry = "متاسفانه خطایی رخ داده";
    const Case cases[] = {
        {"connection refused", TransportResult::ConnectionError, 0, nullptr, "Couldn't connect to server",
         "ارتباط با سرور ممکن نیست"},
        {"time-out", TransportResult::ConnectionError, 0, nullptr, "Timeout was reached", "ارتباط با سرور ممکن نیست"},
        {"no error text", TransportResult::ConnectionError, 0, nullptr, "", "ارتباط با سرور ممکن نیست"},
        {"data not processed", TransportResult::DataProcessingError, 200, "", "Failure writing output", sorry},
        {"503, empty", TransportResult::ProtocolError, 503, "", "", "سرور قادر به پاسخگویی نیست"},
        {"503, envelope", TransportResult::ProtocolError, 503, R"({"code":-1,"message":"down"})", "",
         "سرور قادر به پاسخگویی نیست"},
        {"500, empty", TransportResult::ProtocolError, 500, "", "", sorry},
        {"502, empty", TransportResult::ProtocolError, 502, "", "", sorry},
        {"502, a proxy's HTML page", TransportResult::ProtocolError, 502, "<html><body>Bad Gateway</body></html>",
         "", sorry},
        {"500, envelope without a code", TransportResult::ProtocolError, 500, R"({"message":"x"})", "", sorry},
        {"500, envelope saying success", TransportResult::ProtocolError, 500, R"({"code":0,"message":"ok"})", "",
         sorry},
        {"500, the server's message", TransportResult::ProtocolError, 500, R"({"code":-1,"message":"سرور شلوغ است"})",
         "", "سرور شلوغ است"},
        {"400, another code", TransportResult::ProtocolError, 400, R"({"code":13,"message":"denied"})", "", sorry},
        {"200, empty", TransportResult::Success, 200, "", "", sorry},
        {"200, nothing downloaded", TransportResult::Success, 200, nullptr, "", sorry},
        {"200, not JSON", TransportResult::Success, 200, "<html></html>", "", sorry},
        {"200, JSON null", TransportResult::Success, 200, "null", "", sorry},
        {"200, envelope without a code", TransportResult::Success, 200, R"({"model":null})", "", sorry},
        {"200, a refusal", TransportResult::Success, 200, R"({"code":13,"message":"denied"})", "", sorry},
        {"200, server stopped", TransportResult::Success, 200, R"({"code":24,"message":"تا ساعت ۱۰ تعمیرات"})", "",
         "تا ساعت ۱۰ تعمیرات"},
        {"204 without a body", TransportResult::Success, 204, "", "", sorry},
        {"a status outside 2xx without an HTTP error", TransportResult::Success, 302, "", "", sorry},
        {"unexpected transport", TransportResult::InProgress, 0, nullptr, "", sorry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransferOutcome outcome{c.transport, c.status, c.error,
                                c.body ? std::optional<std::string_view>(c.body) : std::nullopt};
        LogCapture log;
        ServiceResponse<> response(Classify(outcome));
        ASSERT_FALSE(response.isSucceeded);
        const std::string shown = FailureText(response);
        EXPECT_EQ(shown, c.expected);
        EXPECT_FALSE(HasLatinLetter(shown)) << shown;
        EXPECT_TRUE(response.errorMessage.has_value()) << "the classification's text stays for the log";
    }
    ServiceResponse<> unreachable;
    unreachable.MarkAsUnreachableInternet();
    EXPECT_EQ(FailureText(unreachable), "ارتباط با اینترنت نداری");
}
