#include "Presentation/Utilities/PageItem.h"

#include <string>

#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"

namespace Palquin::Presentation::Utilities {

std::optional<std::string_view> PageItem::TitleFor(int turnDuration) {
    switch (turnDuration) {
        case 5:
            return "میز فوری فوتی \n ۵ دقیقه\nوقت زیادی نداری! فقط ۵ دقیقه برای هر نوبت؛ اگه آنلاین و آمادهای، این میز مال توئه!";
        case 30:
            return "میز فوری \n  30 دقیقه\n 30 دقیقه فرصت داری جواب بدی؛ خوبه وقتی می‌تونی زود برگردی.";
        case 240:
            return "میز ۴ ساعته\n۴ ساعت وقت داری؛ انتخابی راحت وقتی سرت شلوغه.";
        case 480:
            return "میز ۸ ساعته\nکلی وقت داری! ۸ ساعت برای هر نوبت؛ عالی وقتی می‌خوای بخوابی یا دیرتر سر بزنی.";
        default:
            return std::nullopt;
    }
}

void PageItem::Setup(const Services::Models::Games::TableServiceOutput& data, std::function<void()> OnRankedMatchClick) {
    SetCustomTitle(data.turnDuration);
    if (newGameButton) {
        clicks_.push_back(newGameButton->onClick.AddListener([click = std::move(OnRankedMatchClick)] {
            if (click) click();
        }));
    }
}

void PageItem::SetCustomTitle(int turnDuration) {
    auto title = TitleFor(turnDuration);
    if (title && titleText) titleText->SetText(std::string(*title));
}

}  // namespace Palquin::Presentation::Utilities
