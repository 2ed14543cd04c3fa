#include "icons/KSIconOverlayDarkeningView.h"

#include "icons/KSIconView.h"
#include "icons/KSIconViewMap.h"

#include "sillwork/SWGeometry.h"
#include "toolkit/TKScreen.h"

std::shared_ptr<KSIconOverlayDarkeningView> KSIconOverlayDarkeningView::make(const Rect& frame,
                                                                             std::shared_ptr<KSIcon> icon,
                                                                             std::shared_ptr<KSIconViewMap> viewMap) {
    auto view = std::make_shared<KSIconOverlayDarkeningView>(frame, std::move(icon), std::move(viewMap));
    view->_iconView = view->_viewMap && view->_icon ? view->_viewMap->iconViewForIcon(view->_icon) : nullptr;
    if (view->_iconView) {
        view->addSubview(view->_iconView);
    }
    return view;
}

void KSIconOverlayDarkeningView::layoutSubviews() {
    TKView::layoutSubviews();
    if (!_iconView) {
        return;
    }
    const Rect bounds = this->bounds();
    const Size size = _iconView->sizeThatFits(bounds.size);
    const auto screen = TKScreen::mainScreen();
    _iconView->setFrame(SWRectRoundForScale(Rect::make(bounds.origin.x + (bounds.size.width - size.width) / 2,
                                                       bounds.origin.y + (bounds.size.height - size.height) / 2,
                                                       size.width, size.height),
                                            screen ? screen->scale() : 1));
}
