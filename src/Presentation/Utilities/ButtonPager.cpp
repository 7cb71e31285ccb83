#include "Presentation/Utilities/ButtonPager.h"

#include "Platform/UI/Button.h"
#include "Presentation/Utilities/PagePager.h"

namespace Palquin::Presentation::Utilities {

void ButtonPager::Awake() {
    _pager = GetComponent<PagePager>();
    if (!_pager) return;
    if (_prevButton) {
        boundPrev_ = _prevButton;
        prevListener_ = _prevButton->onClick.AddListener([this] { _pager->PrevPage(); });
    }
    if (_nextButton) {
        boundNext_ = _nextButton;
        nextListener_ = _nextButton->onClick.AddListener([this] { _pager->NextPage(); });
    }
    UpdateButtons(_pager->currentPageIndex());
    boundPager_ = _pager;
    pageListener_ = _pager->OnPageChanged.AddListener([this](int index) { UpdateButtons(index); });
}

void ButtonPager::OnDestroy() {
    if (auto* b = boundPrev_.Get()) b->onClick.RemoveListener(prevListener_);
    if (auto* b = boundNext_.Get()) b->onClick.RemoveListener(nextListener_);
    if (auto* p = boundPager_.Get()) p->OnPageChanged.RemoveListener(pageListener_);
}

void ButtonPager::UpdateButtons(int pageIndex) {
    if (!_pager) return;
    if (_prevButton) _prevButton->gameObject()->SetActive(pageIndex > 0);
    if (_nextButton) _nextButton->gameObject()->SetActive(pageIndex < _pager->panelCount() - 1);
}

}  // namespace Palquin::Presentation::Utilities
