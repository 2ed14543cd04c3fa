#pragma once

#include <memory>
#include <optional>

class KSIconView;
class TKImpactFeedbackBehavior;
class TKTouch;

// What an icon view asks and tells its owner. Every operation is optional;
// the respondsTo... queries say whether the delegate takes the operations
// whose absence changes what the view does itself.
class KSIconViewDelegate {
public:
    virtual ~KSIconViewDelegate() = default;
    // A long press completed while the view is in a window, with the haptic
    // the view armed for it (none when a long press is handled again).
    // Unless taken, the plain form below is told.
    virtual void iconHandleLongPressWithFeedbackBehavior(KSIconView& iconView,
                                                         const std::shared_ptr<TKImpactFeedbackBehavior>&) {
        iconHandleLongPress(iconView);
    }
    virtual void iconHandleLongPress(KSIconView&) {}
    virtual void iconTouchBegan(KSIconView&) {}
    // When the delegate does not take moves, the view highlights itself
    // while the touch stays in the icon.
    virtual bool respondsToIconTouchMoved() const { return false; }
    virtual void iconTouchMoved(KSIconView&, const std::shared_ptr<TKTouch>&) {}
    // A grabbed icon's touch ended (false) or a touch was cancelled while editing (true).
    virtual void iconTouchEnded(KSIconView&, bool cancelled) { (void)cancelled; }
    // Without an answer no tap is ever reported.
    virtual bool iconShouldAllowTap(KSIconView&) { return false; }
    virtual bool respondsToIconTapped() const { return false; }
    virtual void iconTapped(KSIconView&) {}
    // Last word on a drop of `grabbed` onto the view; true when not taken.
    virtual bool iconCanReceiveGrabbedIcon(KSIconView&, KSIconView& grabbed) {
        (void)grabbed;
        return true;
    }
    // Whether the delegate answers iconViewDisplaysBadges; when it does not,
    // the home-screen controller is asked instead.
    virtual bool respondsToIconViewDisplaysBadges() const { return false; }
    virtual bool iconViewDisplaysBadges(const KSIconView&) { return false; }
    // Whether the view shows a close box while editing; false when not taken.
    virtual bool iconViewDisplaysCloseBox(KSIconView&) { return false; }
    virtual void iconCloseBoxTapped(KSIconView&) {}
    // The width of the labels of the switcher's and the other two label
    // locations (4 to 6); none when not answered.
    virtual std::optional<double> iconLabelWidth() const { return std::nullopt; }
    // The scale of the car display's labels; none when not answered.
    virtual std::optional<double> scale() const { return std::nullopt; }
};
