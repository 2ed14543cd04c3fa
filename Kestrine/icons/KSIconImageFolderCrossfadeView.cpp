/*
 * Shrinks the container's corner radius from the icon's own to zero as the fraction grows.
 */
#include "icons/KSIconImageFolderCrossfadeView.h"

#include "icons/KSIconImageView.h"

void KSIconImageFolderCrossfadeView::setCrossfadeFraction(double fraction) {
    KSIconImageCrossfadeView::setCrossfadeFraction(fraction);
    if (masksCorners()) applyCornerRadius((1 - fraction) * KSIconImageView::cornerRadius());
}
