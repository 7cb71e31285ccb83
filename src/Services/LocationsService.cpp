#include "Services/LocationsService.h"

#include "Services/Infrastructure/RemoteCall.h"

namespace Palquin::Services {

using namespace Infrastructure;
using Platform::Engine::Routine;
using WebApi::ApiCallback;

Routine LocationsService::GetCities(Domain::Enums::Province province, ServiceCallback<Cities> callback) {
    using Api = WebApi::ILocationsApi::Locations;
    return RemoteCall<Cities, Api>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, province](ApiCallback<Api> done) { return locationsApi_.GetCities(province, std::move(done)); },
        [](const Api& reply) {
            Cities out;
            out.reserve(reply.size());
            for (const auto& l : reply) out.push_back({l.title, l.id});
            return out;
        },
        // Whatever the flags: a list that came is the list the forms now show.
        [this](const HttpResponse<Api>& reply, const Cities& output) {
            if (reply.payload) lastCities_ = output;
        },
        std::move(callback));
}

}  // namespace Palquin::Services
