#pragma once

#include "hardware/KSPanSystemGestureRecognizer.h"

#include <memory>

// The delegate of the banner dismiss gesture (the banner controller): the
// view the gesture is measured in and the banner's height.
class KSBannerDismissSystemGestureRecognizerDelegate : public KSSystemGestureRecognizerDelegate {
public:
    virtual double bannerHeight() const = 0;
    virtual std::shared_ptr<TKView>
    viewForSystemGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer) const = 0;
    std::shared_ptr<TKView>
    viewForSystemGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer) override {
        return static_cast<const KSBannerDismissSystemGestureRecognizerDelegate&>(*this)
            .viewForSystemGestureRecognizer(recognizer);
    }
};

// The one-finger system gesture that pushes a shown banner up from the band
// just below it. It fails as soon as the finger is further down the screen
// than three banner heights.
class KSBannerDismissSystemGestureRecognizer final : public KSPanSystemGestureRecognizer {
public:
    KSBannerDismissSystemGestureRecognizer(std::shared_ptr<const void> target, Action action);

    std::shared_ptr<KSBannerDismissSystemGestureRecognizerDelegate> bannerDismissDelegate() const {
        return std::dynamic_pointer_cast<KSBannerDismissSystemGestureRecognizerDelegate>(delegate());
    }
    void setDelegate(const std::shared_ptr<KSBannerDismissSystemGestureRecognizerDelegate>& delegate) {
        KSPanSystemGestureRecognizer::setDelegate(std::shared_ptr<TKGestureRecognizerDelegate>(delegate));
    }

protected:
    void touchesMovedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
};
