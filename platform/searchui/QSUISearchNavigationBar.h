#pragma once

#include "toolkit/TKView.h"

#include <memory>

class TKTextField;

// The bar above search and today, with the search field (its placeholder
// "Search"; it searches as it is typed into): a hairline separator
// under it, a backdrop blurred by a progress from 0 (clear) to 1, and a rounded
// corner where it meets the edge of a sliding window. Main thread.
class QSUISearchNavigationBar : public TKView {
public:
    // From the top of the screen to the bar's foot.
    static constexpr double kHeight = 64;

    QSUISearchNavigationBar();

    // The rounded field along the bar's foot.
    const std::shared_ptr<TKTextField>& searchField() const { return _searchField; }
    void layoutSubviews() override;

    bool isSeparatorVisible() const { return _separatorVisible; }
    void showSeparatorAnimated(bool visible, bool animated);
    // Clamped to 0...1.
    double blurProgress() const { return _blurProgress; }
    void updateBlurProgressAnimated(double progress, bool animated);
    bool isRoundedCornerVisible() const { return _roundedCornerVisible; }
    void setRoundedCornerVisible(bool visible) { _roundedCornerVisible = visible; }

private:
    std::shared_ptr<TKTextField> _searchField;
    bool _separatorVisible = false;
    double _blurProgress = 0;
    bool _roundedCornerVisible = false;
};
