#pragma once

#include "icons/KSIconAccessoryImage.h"
#include "icons/KSIconAccessoryView.h"
#include "icons/KSIconBadgeViewClass.h"
#include "toolkit/TKView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSDarkeningImageView;

// The red marker at an icon's upper trailing corner showing its badge text:
// a background circle stretched for long texts and a bitmap of the text, both
// shared by every badge of the class. It zooms in when a text arrives, zooms
// out when it goes away and crossfades when the text changes; at most one
// change runs and at most one waits. Its metrics and bitmaps are its badge
// class's.
class KSIconBadgeView : public TKView, public KSIconAccessoryView {
public:
    static constexpr double kAnimationDuration = 0.3;

    explicit KSIconBadgeView(
        std::shared_ptr<const KSIconBadgeViewClass> badgeClass = KSIconBadgeViewClass::badgeViewClass());
    ~KSIconBadgeView() override;

    const std::shared_ptr<const KSIconBadgeViewClass>& badgeClass() const { return _class; }

    void configureForIconLocationHighlighted(const KSIcon& icon, KSIconLocation location,
                                             bool highlighted) override;
    void configureAnimatedForIconLocationHighlightedWithPreparationAnimationCompletion(
        const KSIcon& icon, KSIconLocation location, bool highlighted, Block preparation, Block animation,
        Completion completion) override;
    Point accessoryOriginForIconBounds(const Rect& iconBounds) const override;
    bool displayingAccessory() const override { return _displayingAccessory; }
    void setAccessoryBrightness(double brightness) override;
    void prepareForReuse() override;
    void layoutSubviews() override;

    const std::optional<std::string>& text() const { return _text; }
    bool isAnimating() const { return _animating; }
    bool hasQueuedAnimation() const { return static_cast<bool>(_queuedAnimation); }
    const std::shared_ptr<KSDarkeningImageView>& _backgroundView() const { return _backgroundImageView; }
    const std::shared_ptr<KSDarkeningImageView>& _textView() const { return _textImageView; }

private:
    void _installBackgroundViewIfNeeded();
    void _configureAnimatedForTextHighlightedWithPreparationAnimationCompletion(
        const std::optional<std::string>& text, bool highlighted, Block preparation, Block animation,
        Completion completion);
    void _resizeForTextImage(const std::shared_ptr<KSIconAccessoryImage>& textImage);
    void _clearText();
    void _placeTextView(KSDarkeningImageView& view) const;

    std::shared_ptr<const KSIconBadgeViewClass> _class;
    std::optional<std::string> _text;
    std::shared_ptr<KSIconAccessoryImage> _textImage;
    std::shared_ptr<KSIconAccessoryImage> _backgroundImage;
    std::shared_ptr<KSDarkeningImageView> _backgroundImageView;
    std::shared_ptr<KSDarkeningImageView> _textImageView;
    std::shared_ptr<KSDarkeningImageView> _incomingTextView;
    bool _animating = false;
    std::function<void()> _queuedAnimation;
    bool _displayingAccessory = false;
};
