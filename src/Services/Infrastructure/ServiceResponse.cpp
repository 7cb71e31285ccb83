#include "Services/Infrastructure/ServiceResponse.h"

#include "Platform/Engine/LogText.h"
#include "Services/Infrastructure/ServiceLog.h"

#include <fmt/format.h>

namespace Palquin::Services::Infrastructure {

ServiceResponse<void>::ServiceResponse(const HttpResponseStatus& r)
    : errorMessage(r.errorMessage),
      httpStatusCode(r.httpStatusCode),
      isHttpError(r.isHttpError),
      isNetworkError(r.isNetworkError),
      isProtocolError(r.isProtocolError),
      isServiceError(r.isApiError),
      isSucceeded(r.isSucceeded),
      resultCode(r.resultCode) {
    if (!isSucceeded) {
        ServiceLog::Warning(fmt::format("ServiceResponse error: resultCode='{0}' errorMessage='{1}' httpStatus={2}",
                                        Domain::Enums::ToString(resultCode),
                                        Platform::Engine::LogText(errorMessage.value_or("")),
                                        httpStatusCode));
    }
}

ServiceResponse<void> ServiceResponse<void>::CreateSucceededResponse() {
    ServiceResponse r;
    r.resultCode = ApiResultCode::Ok;
    r.httpStatusCode = 200;
    r.isSucceeded = true;
    return r;
}

}  // namespace Palquin::Services::Infrastructure
