/*
 * Builds deck pages with their subviews and shadow in place, and passes orientation changes on to
 * the content.
 */
#include "switcher/KSDeckSwitcherPageView.h"

#include "switcher/KSAppSwitcherPageContentView.h"

std::shared_ptr<KSDeckSwitcherPageView> KSDeckSwitcherPageView::withFrame(const Rect& frame) {
    auto page = std::make_shared<KSDeckSwitcherPageView>(frame);
    page->_installSubviews();
    page->setShadowStyle(1);
    page->setShadowAlpha(1);
    return page;
}

KSDeckSwitcherPageView::KSDeckSwitcherPageView(const Rect& frame) : KSAppSwitcherPageView(frame) {}

void KSDeckSwitcherPageView::setOrientation(TKInterfaceOrientation orientation) {
    if (orientation == _orientation) {
        // An unchanged orientation is not passed on again, so a page has to hold its content
        // before its orientation is set.
        return;
    }
    _orientation = orientation;
    if (auto content = std::dynamic_pointer_cast<KSMainAppSwitcherPageContentView>(view())) {
        content->setOrientation(orientation);
    }
    setNeedsLayout();
}
