#pragma once

class KSIconBlurryBackgroundView;

// Told when a plate switches between the blurred wallpaper and the flat colour.
class KSIconBlurryBackgroundViewObserver {
public:
    virtual ~KSIconBlurryBackgroundViewObserver() = default;
    virtual void blurryBackgroundViewDidChangeWhetherBlurring(KSIconBlurryBackgroundView& view) = 0;
};
