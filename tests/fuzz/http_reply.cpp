// The classification of a finished HTTP transfer: how the transfer ended, its
// status, the client's error text and the body, read into typed models.
// Input: one byte for the transport result and the presence of a body, two bytes of
// status, one byte for the model, the error text up to a newline, then the body.
// Checked: success and failure exclude each other, a failure of ours always says why,
// and the typed handler (streamed read) classifies exactly as the tree read does.

#include "Core/Json/JsonCodec.h"
#include "FuzzInput.h"
#include "WebApi/Infrastructure/HttpResponseHandler.h"
#include "WebApi/Infrastructure/ReplyClassifier.h"
#include "WebApi/Models/Games/GameModels.h"
#include "WebApi/Models/Groups/GroupModels.h"
#include "WebApi/Models/Startup/StartupModels.h"

#include <boost/json/value.hpp>

#include <cstdlib>

namespace {

using namespace Palquin::WebApi::Infrastructure;
namespace Models = Palquin::WebApi::Models;

void Check(const HttpResponseStatus& r) {
    bool failed = r.isApiError || r.isHttpError || r.isNetworkError || r.isProtocolError;
    if (r.isSucceeded == failed) std::abort();
    // The server's own error may come without a message; every other failure has one.
    if (!r.isSucceeded && !r.isApiError && (!r.errorMessage || r.errorMessage->empty())) std::abort();
}

template <class M>
std::string Seen(const HttpResponse<M>& r) {
    std::string seen = std::to_string(r.isSucceeded) + std::to_string(r.isApiError) + std::to_string(r.isHttpError) +
                       std::to_string(r.isNetworkError) + std::to_string(r.isProtocolError) +
                       std::to_string(static_cast<int>(r.resultCode)) + r.errorMessage.value_or("-");
    if (r.result)
        seen += "result" + std::to_string(r.result->hasCode) + std::to_string(static_cast<int>(r.result->code())) +
                r.result->message.value_or("-");
    if (r.payload) seen += Palquin::Core::Json::Write(*r.payload);
    return seen;
}

template <class M>
void Classified(const TransferOutcome& outcome) {
    auto response = Classify<M>(outcome, [](const boost::json::value& model) {
        return std::move(*Palquin::Core::Json::FromValue<M>(model));
    });
    Check(response);
    // The typed handler's read (streamed where it can be) classifies as the tree does.
    if (Seen(ClassifyModel<M>(outcome)) != Seen(response)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Palquin::Fuzz::Input input{data, size};
    auto kind = input.TakeByte();
    std::int64_t status = input.TakeByte();
    status = status << 8 | input.TakeByte();
    if (status > 999) status = status * 1000003;  // also far outside the HTTP range
    auto model = input.TakeByte();
    auto errorText = input.TakeUntil('\n');

    TransferOutcome outcome;
    outcome.transport = static_cast<TransportResult>(kind % 5);
    outcome.statusCode = status;
    outcome.errorText = errorText;
    if ((kind & 0x80) == 0) outcome.body = input.Rest();

    switch (model % 5) {
        case 0: Check(Classify(outcome)); break;
        case 1: Classified<Models::Games::GameApiOutput>(outcome); break;
        case 2: Classified<Models::Startup::GameDataApiOutput>(outcome); break;
        case 3: Classified<Models::Groups::GroupDetailsApiOutput>(outcome); break;
        default: Classified<std::vector<std::int64_t>>(outcome); break;
    }
    return 0;
}
