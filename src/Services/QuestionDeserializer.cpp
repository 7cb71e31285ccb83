#include "Services/QuestionDeserializer.h"

namespace Palquin::Services {

std::optional<IQuestionDeserializer::Question> QuestionDeserializer::Deserialize(
    std::string_view value, const Domain::Enums::Category&) const {
    return _jsonService.Deserialize<Question>(value);
}

std::optional<std::vector<IQuestionDeserializer::Question>> QuestionDeserializer::DeserializeAll(
    std::string_view value, const Domain::Enums::Category&) const {
    return _jsonService.Deserialize<std::vector<Question>>(value);
}

}  // namespace Palquin::Services
