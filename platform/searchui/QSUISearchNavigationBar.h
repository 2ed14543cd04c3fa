#pragma once

#include "toolkit/TKView.h"

// The bar above search and today, with the search field: a hairline separator
// under it, a backdrop blurred by a progress from 0 (clear) to 1, and a rounded
// corner where it meets the edge of a sliding window. Main thread.
class QSUISearchNavigationBar : public TKView {
public:
    QSUISearchNavigationBar() = default;

    bool isSeparatorVisible() const { return _separatorVisible; }
    void showSeparatorAnimated(bool visible, bool animated);
    // Clamped to 0...1.
    double blurProgress() const { return _blurProgress; }
    void updateBlurProgressAnimated(double progress, bool animated);
    bool isRoundedCornerVisible() const { return _roundedCornerVisible; }
    void setRoundedCornerVisible(bool visible) { _roundedCornerVisible = visible; }

private:
    bool _separatorVisible = false;
    double _blurProgress = 0;
    bool _roundedCornerVisible = false;
};
