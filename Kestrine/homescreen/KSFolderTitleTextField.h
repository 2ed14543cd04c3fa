#pragma once

#include "toolkit/TKLabel.h"

// The folder's name above its pages: white, centred, in the light system
// font, shrinking to fit its width down to 20 points. It stands 13 points
// (15 on a tablet) taller than its text. Main thread only.
class KSFolderTitleTextField : public TKLabel {
public:
    static constexpr double kMinimumFontSize = 20;

    explicit KSFolderTitleTextField(const Rect& frame);

    double fontSize() const;
    void setFontSize(double size);

    Size sizeThatFits(const Size& size) const override;
};
