#include "Presentation/Utilities/ButtonPager.h"

#include "Platform/UI/Button.h"
#include "Presentation/Utilities/PagePager.h"

namespace Palquin::Presentation::Utilities {

void ButtonPager::Awake() {
    _pager = GetComponent<PagePager>();
    if (!_pager) return;
    if (auto* b = _prevButton.Get()) prevClicked_ = b->onClick.AddListener([this] { _pager->PrevPage(); });
    if (auto* b = _nextButton.Get()) nextClicked_ = b->onClick.AddListener([this] { _pager->NextPage(); });
    UpdateButtons(_pager->currentPageIndex());
    pageChanged_ = _pager->OnPageChanged.AddListener([this](int index) { UpdateButtons(index); });
}

void ButtonPager::UpdateButtons(int pageIndex) {
    if (!_pager) return;
    if (auto* b = _prevButton.Get()) b->gameObject()->SetActive(pageIndex > 0);
    if (auto* b = _nextButton.Get()) b->gameObject()->SetActive(pageIndex < _pager->panelCount() - 1);
}

}  // namespace Palquin::Presentation::Utilities
