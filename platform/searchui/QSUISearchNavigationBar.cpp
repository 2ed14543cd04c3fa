#include "searchui/QSUISearchNavigationBar.h"

#include <algorithm>

void QSUISearchNavigationBar::showSeparatorAnimated(bool visible, bool animated) {
    (void)animated;
    _separatorVisible = visible;
}

void QSUISearchNavigationBar::updateBlurProgressAnimated(double progress, bool animated) {
    (void)animated;
    _blurProgress = std::clamp(progress, 0.0, 1.0);
}
