#include "WebApi/InboxApi.h"

namespace Palquin::WebApi {

using Models::Inbox::InboxApiOutput;

Routine InboxApi::GetAll(ApiCallback<std::vector<InboxApiOutput>> callback) {
    return Get<std::vector<InboxApiOutput>>("Inboxes/GetMessages", {}, Replayed::Yes, std::move(callback));
}

}  // namespace Palquin::WebApi
