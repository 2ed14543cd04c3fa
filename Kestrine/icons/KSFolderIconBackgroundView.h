#pragma once

#include "icons/KSIconBlurryBackgroundView.h"

// The plate of a folder icon: the visible size and corner radius of a
// home-screen icon image, blurred while the colour settings' blurryFolderIcons is on.
class KSFolderIconBackgroundView final : public KSIconBlurryBackgroundView {
public:
    static std::shared_ptr<KSFolderIconBackgroundView> withDefaultSize();

    explicit KSFolderIconBackgroundView(const Rect& frame);
};
