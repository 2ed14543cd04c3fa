#pragma once

#include "toolkit/TKClassicAlertView.h"

#include <memory>

class TKImage;

// The classic alert view with a picture under its title, in a bevel. A
// picture too large for its box is reduced, then cut to the box; one that
// would lose half of itself or more is not shown, and neither is a picture
// in an alert of more than two buttons or, in landscape, under a title of
// more than one line. Main thread only.
class KSImageAlertView final : public TKClassicAlertView {
public:
    static constexpr long kImageViewTag = 1337;
    static constexpr long kBevelViewTag = 1338;
    static constexpr double kMaxImageWidth = 186;
    static constexpr double kMaxImageHeight = 124;

    using TKClassicAlertView::TKClassicAlertView;

    // nullptr takes the picture away.
    void setImage(const std::shared_ptr<TKImage>& image);
    bool isShowingImage() const { return _showingImage; }
    void layout() override;

private:
    bool _showingImage = false;
};
