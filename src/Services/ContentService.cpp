#include "Services/ContentService.h"

#include "Services/Infrastructure/RemoteCall.h"

namespace Palquin::Services {

using namespace Infrastructure;
using namespace Models::Contents;
using Platform::Engine::Routine;
using WebApi::ApiCallback;
namespace Api = WebApi::Models::Contents;

Routine ContentService::AddInformativeGame(AddInformativeGameServiceInput input, ServiceCallback<> callback) {
    // Every field by name but the insert date, which stays on the device.
    Api::AddInformativeGameApiInput sent;
    sent.answerKey = input.answerKey;
    sent.categoryId = input.categoryId;
    sent.choiceA = std::move(input.choiceA);
    sent.choiceB = std::move(input.choiceB);
    sent.choiceC = std::move(input.choiceC);
    sent.choiceD = std::move(input.choiceD);
    sent.question = std::move(input.question);
    sent.descriptiveAnswer = std::move(input.descriptiveAnswer);
    sent.source = std::move(input.source);
    sent.time = input.time;
    return RemoteCallPlain(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, sent = std::move(sent)](ApiCallback<> done) {
            return contentApi_.AddInformativeGame(sent, std::move(done));
        },
        std::move(callback));
}

Routine ContentService::GetInformativeGames(ServiceCallback<std::vector<InformativeGameServiceOutput>> callback) {
    using Games = std::vector<Api::InformativeGameApiOutput>;
    return RemoteCall<std::vector<InformativeGameServiceOutput>, Games>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this](ApiCallback<Games> done) { return contentApi_.GetInformativeGames(std::move(done)); },
        [](const Games& reply) {
            std::vector<InformativeGameServiceOutput> out;
            out.reserve(reply.size());
            for (const auto& g : reply) {
                InformativeGameServiceOutput item;
                item.answerKey = g.answerKey;
                // An item without a category keeps none rather than an invented one.
                if (g.category)
                    item.category =
                        Models::GroupGames::CategoryModel{g.category->id, g.category->title, g.category->uniqueName};
                item.choiceA = g.choiceA;
                item.choiceB = g.choiceB;
                item.choiceC = g.choiceC;
                item.choiceD = g.choiceD;
                item.id = g.id;
                item.question = g.question;
                item.rejectReason = g.rejectReason;
                item.state = g.state;
                out.push_back(std::move(item));
            }
            return out;
        },
        std::move(callback));
}

Routine ContentService::ReportTriviaQuestion(std::int32_t id, std::string description, ServiceCallback<> callback) {
    return RemoteCallPlain(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, id, description](ApiCallback<> done) {
            return contentApi_.ReportTriviaQuestion(Api::ReportInformativeGameApiInput{id, description},
                                                    std::move(done));
        },
        std::move(callback));
}

}  // namespace Palquin::Services
