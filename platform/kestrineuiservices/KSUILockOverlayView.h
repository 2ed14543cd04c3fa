#pragma once

#include "toolkit/TKView.h"

#include <cstdint>
#include <memory>

class KSLockOverlayStylePropertiesFactory;
class KSUILegibilityLabel;
class KSUILockOverlayView;
class TKButton;
class TKFont;
class TKLegibilitySettings;
class TKTapGestureRecognizer;

// Told when a lock overlay view is tapped.
class KSUILockOverlayViewDelegate {
public:
    virtual ~KSUILockOverlayViewDelegate() = default;
    virtual void handleTapGestureFromView(KSUILockOverlayView& view) = 0;
};

// A full-screen layer over a lock screen with a title, a subtitle and an
// action button, drawn in the legibility settings of its style over the
// underlay its style asks for (the overlay style numbers of
// KSLockOverlayStylePropertiesFactory; 0 asks for none). Main thread only.
class KSUILockOverlayView : public TKView {
public:
    static constexpr std::int64_t kDefaultStyle = 1;

    static std::shared_ptr<KSUILockOverlayView> withFrameStyle(const Rect& frame, std::int64_t style);
    // Use withFrameStyle (subclasses: then _installSubviews).
    KSUILockOverlayView(const Rect& frame, std::int64_t style);

    std::int64_t style() const { return _style; }
    const std::shared_ptr<KSUILegibilityLabel>& titleLabel() const { return _titleLabel; }
    const std::shared_ptr<KSUILegibilityLabel>& subtitleLabel() const { return _subtitleLabel; }
    const std::shared_ptr<TKButton>& actionButton() const { return _actionButton; }
    std::shared_ptr<const TKLegibilitySettings> legibilitySettings() const { return _legibilitySettingsForStyle(_style); }
    std::shared_ptr<KSLockOverlayStylePropertiesFactory> underlayPropertiesFactory() const;

    // Held weakly.
    std::shared_ptr<KSUILockOverlayViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSUILockOverlayViewDelegate>& delegate) { _delegate = delegate; }
    void _handleTap();

    void layoutSubviews() override;

protected:
    void _installSubviews();
    // For a view whose look changes: its labels take the style's legibility.
    void _setStyle(std::int64_t style);
    // White text over the dark styles, black over the white one.
    virtual std::shared_ptr<const TKLegibilitySettings> _legibilitySettingsForStyle(std::int64_t style) const;
    virtual std::shared_ptr<const TKFont> _titleFont() const;
    virtual std::shared_ptr<const TKFont> _subtitleFont() const;
    virtual std::shared_ptr<const TKFont> _actionFont() const;

private:
    std::int64_t _style;
    std::weak_ptr<KSUILockOverlayViewDelegate> _delegate;
    std::shared_ptr<KSUILegibilityLabel> _titleLabel;
    std::shared_ptr<KSUILegibilityLabel> _subtitleLabel;
    std::shared_ptr<TKButton> _actionButton;
};
