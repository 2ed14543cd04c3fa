#pragma once

#include "graphics/Geometry.h"
#include "icons/KSIconView.h"
#include "toolkit/TKFocusSystem.h"

// An icon of the car display's launcher: a larger, padded icon whose label
// can show a focus highlight (knob and touch-pad cars move a focus between
// icons). Main thread only.
class KSCorvidIconView : public KSIconView, public TKFocusItem {
public:
    using KSIconView::KSIconView;

    // Class-level metrics of the car icons.
    static int _defaultIconFormat() { return 8; }
    static bool canShowLabelAccessoryView() { return false; }
    static EdgeInsets iconImagePaddingInsets() { return EdgeInsets{12, 12, 9, 12}; }
    static EdgeInsets minimumInterIconSpacing() { return EdgeInsets{0, 5, 0, 5}; }
    // The phone's icon enlarged by the padding.
    static Size defaultIconSize();
    // The phone's rectangle for the metric, moved by the padding's left and top.
    static Rect _rectForLayoutMetric(std::int32_t metric);
    static Size maxLabelSize();
    static double _labelHeight() { return 20; }

    bool canBecomeFocused() const override { return true; }
    // TKFocusItem: the focus reaches the icon, and the knob's select button launches it as a tap does.
    void didUpdateFocus(bool focused) override { setFocused(focused); }
    bool selectFocusedItem() override;
    // The label shows the focus highlight even while the view has no focus
    // (a zoom keeps a focused icon looking focused while its image is away).
    bool alwaysAppearsFocused() const { return _alwaysAppearsFocused; }
    void setAlwaysAppearsFocused(bool alwaysAppearsFocused);
    // The label highlights while the view is focused or always appears so.
    bool wantsFocusHighlight() const { return _alwaysAppearsFocused || isFocused(); }
    bool isFocused() const { return _focused; }
    // The phone's label parameters, with the focus highlight while wanted.
    std::shared_ptr<const KSIconLabelImageParameters> _labelImageParameters() const override;
    // The focus engine moved to or away from this view; a newly focused view
    // comes to the front of its superview.
    void setFocused(bool focused);

private:
    bool _alwaysAppearsFocused = false;
    bool _focused = false;
};
