/*
 * Turns a form field's content into optional text, so callers never receive an empty string.
 */
#include "Presentation/Widgets/FormDialog.h"

#include "Core/Utils/StringUtils.h"

namespace Palquin::Presentation::Widgets {

std::optional<std::string> FormText(const Platform::Engine::Weak<Platform::UI::InputField>& field) {
    auto* f = field.Get();
    auto text = Core::Utils::StringUtils::StripSurrogatePairs(f ? std::optional<std::string>(f->text()) : std::nullopt);
    // Must follow the stripping: text of surrogate pairs alone is empty only now.
    if (text && text->empty()) text.reset();
    return text;
}

}  // namespace Palquin::Presentation::Widgets
