#pragma once

#include "graphics/Geometry.h"

#include <cstdint>
#include <memory>

class KSIconLabelAccessoryView;
class KSIconLabelImage;
class KSIconLabelImageParameters;
class KSIconView;
class Object;
class TKLegibilitySettings;
class TKView;

// The label of one icon view and its accessory, the dot of a recently
// updated or beta application at the label's leading end: made, drawn for
// the view's legibility settings, laid out below the visible image, hidden,
// and made only once the view is first painted while that is deferred. Owned
// by its icon view, which passes on what changes the label; main thread only.
class KSIconViewLabel final {
public:
    // `view` owns this and outlives it. An image-only view shows neither
    // label nor accessory.
    KSIconViewLabel(KSIconView& view, bool imageOnly);
    ~KSIconViewLabel();
    KSIconViewLabel(const KSIconViewLabel&) = delete;
    KSIconViewLabel& operator=(const KSIconViewLabel&) = delete;

    const std::shared_ptr<TKView>& labelView() const { return _labelView; }
    // The label view's image, none before the label is made.
    std::shared_ptr<KSIconLabelImage> labelImage() const;
    bool isLabelHidden() const { return _hideLabel; }
    void setLabelHidden(bool hidden);
    void setLabelAccessoryViewHidden(bool hidden);
    // The label is drawn again for what the view shows now.
    void invalidateLabelLayoutGeometry();
    // The label is made anew, for new legibility settings.
    void remakeLabel();
    // While deferred, the view makes no label (and lets go of the one it has):
    // it makes it when it is first painted, telling its observer first, or
    // when it stops deferring.
    bool defersLabelUntilPainted() const { return _defersLabelUntilPainted; }
    void setDefersLabelUntilPainted(bool defers);
    bool shouldShowLabelAccessoryView() const;
    // The accessory follows the icon's state and whether it may show.
    void updateLabelAccessoryView();
    // 0 none, 1 recently updated, 2 beta.
    std::int64_t currentLabelAccessoryType() const { return _currentLabelAccessoryType; }
    const std::shared_ptr<KSIconLabelAccessoryView>& labelAccessoryView() const { return _labelAccessoryView; }
    // While animating, the dot gets a round white backing so that it stays legible.
    void configureLabelAccessoryViewsForAnimation(bool animating);
    // The label and its accessory show at `alpha`; the view keeps the alpha it was asked for.
    void applyLabelAlpha(double alpha);
    void layOutLabel();

private:
    friend class KSIconViewTestApi;
    // The renderer is about to paint the view while its label waits for that.
    void _willBePaintedWithoutLabel();
    void _removeLabelView();
    void _configureLabelAccessoryViewForType(std::int64_t type);
    std::shared_ptr<const TKLegibilitySettings>
    _legibilitySettingsWithParameters(const std::shared_ptr<const KSIconLabelImageParameters>& parameters) const;
    static double _labelVerticalOffset();
    Rect _frameForLabel() const;
    Rect _frameForLabelAccessoryViewWithLabelFrame(const Rect& labelFrame) const;

    KSIconView& _view;
    std::shared_ptr<TKView> _labelView;
    std::int64_t _currentLabelAccessoryType = 0;
    std::shared_ptr<KSIconLabelAccessoryView> _labelAccessoryView;
    bool _hideLabel = false;
    bool _defersLabelUntilPainted = false;
    std::uint32_t _hideLabelAccessoryView = 0;
    // The enhance-background-contrast setting changes: the label is made again.
    std::shared_ptr<Object> _backgroundContrastObserver;
};
