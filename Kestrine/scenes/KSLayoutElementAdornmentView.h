#pragma once

#include "toolkit/TKPropertyAnimating.h"
#include "toolkit/TKView.h"

#include <memory>

// A dark overlay over a layout element, at one of two strengths: 1 normal,
// 2 strong; 0 is clear.
class KSSceneDimmingView final : public TKView {
public:
    using TKView::TKView;

    std::int64_t dimmingLevel() const { return _dimmingLevel; }
    // Any level but 0, 1 and 2 shows magenta, a marker for a level that does not exist.
    void setDimmingLevel(std::int64_t level);

private:
    std::int64_t _dimmingLevel = 0;
};

class TKBackdropView;

// The grabber's vibrant look: the picture behind blurred, then lightened by
// a colour-dodge and a plus-lighter tint, in a rounded clip.
class KSLayoutElementPinResizeGrabberVibrantView final : public TKView {
public:
    static constexpr double kBlurRadius = 10;
    // The blur reaches this far past the bounds, so its edges stay soft.
    static constexpr double kBlurOutset = 10;

    static std::shared_ptr<KSLayoutElementPinResizeGrabberVibrantView> make(const Rect& frame);
    explicit KSLayoutElementPinResizeGrabberVibrantView(const Rect& frame) : TKView(frame) {}

    const std::shared_ptr<TKBackdropView>& blurView() const { return _blurView; }
    const std::shared_ptr<TKView>& colorDodgeView() const { return _colorDodgeView; }
    const std::shared_ptr<TKView>& plusLView() const { return _plusLView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<TKBackdropView> _blurView;
    std::shared_ptr<TKView> _colorDodgeView;
    std::shared_ptr<TKView> _plusLView;
};

// The thin vertical handle by which the user resizes side-by-side
// applications: 4 x 44 points, with a solid and a vibrant look.
class KSLayoutElementPinResizeGrabberView final : public TKView {
    struct Key {};

public:
    static constexpr double kWidth = 4;
    static constexpr double kHeight = 44;

    // A grabber with its solid look, shown, taking touches.
    static std::shared_ptr<KSLayoutElementPinResizeGrabberView> make();
    // Use make.
    explicit KSLayoutElementPinResizeGrabberView(Key);

    // Exactly while its alpha is 1.
    bool isVisible() const { return alpha() == 1; }
    void setVisible(bool visible) { setAlpha(visible ? 1 : 0); }

    bool isVibrant() const { return _vibrant; }
    // Cross-fades the looks over 0.3 s; nothing when the value does not change.
    void setVibrant(bool vibrant);

    const std::shared_ptr<TKView>& solidView() const { return _solidView; }
    const std::shared_ptr<KSLayoutElementPinResizeGrabberVibrantView>& vibrantView() const { return _vibrantView; }

    void layoutSubviews() override;

private:
    void _createVibrantVersionIfNeeded();

    std::shared_ptr<KSLayoutElementPinResizeGrabberVibrantView> _vibrantView;
    std::shared_ptr<TKView> _solidView;
    bool _vibrant = false;
};

// The decorations above a layout element's content: the dimming overlay and,
// on side-by-side devices, the side switcher's chevron at the top edge and
// (with pinning on) the pin-resize grabber. Touches pass through it
// everywhere but on its decorations. Its depth animates inside a view
// animation.
class KSUIChevronView;

class KSLayoutElementAdornmentView final : public TKView, public TKPropertyAnimating {
    struct Key {};

public:
    // An adornment with its dimming view clear and, where the device pins
    // side applications, its grabber hidden.
    static std::shared_ptr<KSLayoutElementAdornmentView> make(const Rect& frame);
    // Use make.
    KSLayoutElementAdornmentView(Key, const Rect& frame);

    // A new chevron for the side switcher's grabber, flat, in the colour of
    // grabber style 0, not pressed; drawn lighter than what lies behind it
    // where the graphics allow and the background's contrast is not enhanced.
    static std::shared_ptr<KSUIChevronView> sideSwitcherGrabberView();
    // This view's chevron; nullptr without side-by-side multitasking.
    const std::shared_ptr<KSUIChevronView>& chevronView() const { return _sideSwitcherGrabberView; }

    const std::shared_ptr<KSSceneDimmingView>& dimmingView() const { return _dimmingView; }
    std::int64_t dimmingLevel() const { return _dimmingLevel; }
    // At full strength for a level other than 0.
    void setDimmingLevel(std::int64_t level) { setDimmingLevelWithPercent(level, level != 0 ? 1 : 0); }
    // `percent` (0...1) is the overlay's alpha.
    void setDimmingLevelWithPercent(std::int64_t level, double percent);

    // 2 (the initial value) hides the side-switcher grabber; any other style
    // shows it in the side switcher's colour and blend for the style.
    std::int64_t sideSwitcherGrabberStyle() const { return _sideSwitcherGrabberStyle; }
    void setSideSwitcherGrabberStyle(std::int64_t style);
    bool isSideSwitcherGrabberPressed() const { return _sideSwitcherGrabberPressed; }
    void setSideSwitcherGrabberPressed(bool pressed);

    // nullptr unless the device runs applications side by side and pinning is on.
    const std::shared_ptr<KSLayoutElementPinResizeGrabberView>& pinResizeGrabberView() const {
        return _pinResizeGrabberView;
    }
    bool wantsPinResizeGrabber() const { return _pinResizeGrabberView && _pinResizeGrabberView->isVisible(); }
    void setWantsPinResizeGrabber(bool wants) { setWantsPinResizeGrabberWithPercent(wants, 1); }
    // The grabber's alpha becomes `percent` when `wants`, else 0.
    void setWantsPinResizeGrabberWithPercent(bool wants, double percent);
    // Zero without grabber.
    Rect pinResizeGrabberFrame() const;
    double pinResizeGrabberHorizontalOffset() const { return _pinResizeGrabberHorizontalOffset; }
    // Towards the inside of the element.
    void setPinResizeGrabberHorizontalOffset(double offset);
    double pinResizeGrabberVerticalOffset() const { return _pinResizeGrabberVerticalOffset; }
    // The keyboard's height while it is up: the grabber centres in the height above it.
    void setPinResizeGrabberVerticalOffset(double offset);

    void layoutSubviews() override;
    void didMoveToSuperview() override;
    void didAddSubview(const std::shared_ptr<TKView>& subview) override;
    std::shared_ptr<TKView> hitTestWithEvent(const Point& point,
                                             const std::shared_ptr<TKEvent>& event) override;
    bool pointInsideWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) override;

private:
    // "zPosition" too.
    bool _shouldAnimatePropertyWithKey(const std::string& key) const override;
    void _updateGrabberColorAndVisibility();

    std::shared_ptr<KSSceneDimmingView> _dimmingView;
    std::int64_t _dimmingLevel = 0;
    std::int64_t _sideSwitcherGrabberStyle = 2;
    bool _sideSwitcherGrabberPressed = false;
    std::shared_ptr<KSUIChevronView> _sideSwitcherGrabberView;
    std::shared_ptr<KSLayoutElementPinResizeGrabberView> _pinResizeGrabberView;
    double _pinResizeGrabberHorizontalOffset = 0;
    double _pinResizeGrabberVerticalOffset = 0;

    // The grabber's frame grown by 30 points at top and bottom, 15 on the right and 22.5 on the left.
    Rect _pinResizeGrabberHitTestFrame() const;
};
