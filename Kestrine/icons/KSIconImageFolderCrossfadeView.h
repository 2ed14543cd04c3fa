#pragma once

#include "icons/KSIconImageCrossfadeView.h"

// The crossfade of a folder icon into the open folder: with masked corners
// the corners straighten as the folder fades in.
class KSIconImageFolderCrossfadeView final : public KSIconImageCrossfadeView {
public:
    using KSIconImageCrossfadeView::KSIconImageCrossfadeView;

    void setCrossfadeFraction(double fraction) override;
};
