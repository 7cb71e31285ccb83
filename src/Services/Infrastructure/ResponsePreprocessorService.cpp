#include "Services/Infrastructure/ResponsePreprocessorService.h"

#include "Services/Infrastructure/ServiceLog.h"

namespace Palquin::Services::Infrastructure {

bool ResponsePreprocessorService::InvalidateAccessToken() {
    ServiceLog::Info("Invalidate AccessToken");
    _userTokenService.InvalidateAccessToken();
    if (onInvalidateAccessToken) onInvalidateAccessToken();
    return true;
}

bool ResponsePreprocessorService::Handle(ServiceResponse<>& r) {
    // The status comes first: a 401 is an invalid token whatever its code says.
    if (r.httpStatusCode == 401) return InvalidateAccessToken();
    switch (r.resultCode) {
    case ApiResultCode::GeneralError:
        ServiceLog::Info("General Error");
        if (onGeneralError) onGeneralError(r.errorMessage);
        return true;
    case ApiResultCode::YouAreNotInGroup:
        ServiceLog::Info("You are not in the group");
        onYouAreNotInGroup.Raise();
        return true;
    case ApiResultCode::InvalidToken:
        return InvalidateAccessToken();
    default:
        return false;
    }
}

}  // namespace Palquin::Services::Infrastructure
