#pragma once

// The one IQuestionDeserializer, over the app's JSON service (owned by the
// composition root).

#include "Core/Json/IJsonService.h"
#include "Services/IQuestionDeserializer.h"

namespace Palquin::Services {

class QuestionDeserializer final : public IQuestionDeserializer {
public:
    explicit QuestionDeserializer(const Core::Json::IJsonService& jsonService) : _jsonService(jsonService) {}

    std::optional<Question> Deserialize(std::string_view value, const Domain::Enums::Category& category) const override;
    std::optional<std::vector<Question>> DeserializeAll(std::string_view value,
                                                        const Domain::Enums::Category& category) const override;

private:
    const Core::Json::IJsonService& _jsonService;
};

}  // namespace Palquin::Services
