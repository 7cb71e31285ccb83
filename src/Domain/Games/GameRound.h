#pragma once

// One round of a match. Its questions live in memory only: they are not a
// described member, so a round read back from the device has none until the
// server's copy of the match is mapped into it again.

#include "Core/Json/JsonModel.h"
#include "Domain/Enums/Category.h"
#include "Domain/Games/Questions/Question.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <vector>

namespace Palquin::Domain::Games {

class GameRound {
public:
    // Offered for the round; once one is chosen, exactly that one.
    std::vector<Enums::Category> categories;
    std::int32_t roundNumber = 0;

    const std::vector<Questions::Question>& GetQuestions() const { return questions; }
    void SetQuestions(std::vector<Questions::Question> value) { questions = std::move(value); }
    // A question whose id the round holds already is ignored, whatever else differs.
    void AddQuestion(const Questions::Question& question);

    // The only category when exactly one is held; none otherwise.
    std::optional<Enums::Category> GetSelectedCategory() const;
    // Drops the rest of the offer.
    void SetSelectedCategory(const Enums::Category& category) { categories = {category}; }

    std::strong_ordering operator<=>(const GameRound& other) const { return roundNumber <=> other.roundNumber; }
    bool operator==(const GameRound& other) const {
        return categories == other.categories && roundNumber == other.roundNumber && questions == other.questions;
    }

private:
    std::vector<Questions::Question> questions;

public:
    BOOST_DESCRIBE_CLASS(GameRound, (), (categories, roundNumber), (), ())
};

}  // namespace Palquin::Domain::Games
