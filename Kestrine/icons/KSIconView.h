#pragma once

#include "graphics/Geometry.h"
#include "icons/KSIcon.h"
#include "icons/KSIconObserver.h"
#include "icons/KSIconViewDelegate.h"
#include "icons/KSIconViewObserver.h"
#include "icons/KSReusableView.h"
#include "toolkit/TKPropertyAnimating.h"
#include "toolkit/TKView.h"

#include <cstdint>
#include <memory>

class KSCloseBoxView;
class KSFolderIconBackgroundView;
class KSIconAccessoryView;
class KSIconImageCrossfadeView;
class KSIconImageView;
class KSIconViewCloseBox;
class KSIconViewLabel;
class KSIconLabelImageParameters;
class KSIconLabelImageParametersBuilder;
class TKImpactFeedbackBehavior;
class SWTimer;
class TKAnimation;
class TKEvent;
class TKGestureRecognizer;
class TKImage;
class TKLegibilitySettings;

// The view of one icon wherever icons are shown: the icon's image (an icon
// image view), its label drawn as an image below the visible image, and the
// badge at the image's corner. The view's origin is the top-left corner of
// the visible image; the image view reaches beyond it by the artwork's
// transparent margins. During launch and close animations the image view can
// be swapped for a crossfade view into another view. Made and recycled by the
// icon view maps. Main thread only.
class KSIconView : public TKView,
                   public KSIconObserver,
                   public KSReusableView,
                   public TKPropertyAnimating {
public:
    // Content types.
    static constexpr std::uint64_t kContentTypeFullIcon = 0;
    static constexpr std::uint64_t kContentTypeImageOnly = 1;
    // The layout metrics that _rectForLayoutMetric answers.
    static constexpr std::int32_t kLayoutMetricImageViewFrame = 0;
    static constexpr std::int32_t kLayoutMetricVisibleImageFrame = 1;
    // Label accessory types.
    static constexpr std::int64_t kLabelAccessoryNone = 0;
    static constexpr std::int64_t kLabelAccessoryRecentlyUpdated = 1;
    static constexpr std::int64_t kLabelAccessoryBeta = 2;
    // Crossfade type 5 turns a folder icon into its open folder.
    static constexpr std::uint64_t kCrossfadeTypeFolder = 5;

    KSIconView() : KSIconView(kContentTypeFullIcon) {}
    explicit KSIconView(std::uint64_t contentType);
    ~KSIconView() override;

    // --- Class-level metrics: every icon view is laid out from its default
    // image format; its icon size, image frame and label size follow from it.
    static int _defaultIconFormat();
    static Size defaultIconImageSize();
    static Size defaultVisibleIconImageSize();
    // The image view's frame: the default format's image placed so that its
    // visible part starts at the origin. The visible image's frame: the
    // visible part at the origin. Any other metric: the zero rect.
    static Rect _rectForLayoutMetric(std::int32_t metric);
    static Rect defaultIconImageFrame();
    static Point defaultIconImageCenter();
    // 17 on a tablet, 14 otherwise.
    static double _labelHeight();
    // The visible image with the label below it.
    static Size defaultIconSize();
    static Size maxLabelSize();
    static bool canShowLabelAccessoryView() { return true; }
    // The class's answer, for an icon view of any class.
    virtual bool _canShowLabelAccessoryViewOfClass() const { return canShowLabelAccessoryView(); }
    static double labelAccessoryViewRightMargin();

    // --- Content
    std::uint64_t contentType() const { return _contentType; }
    const std::shared_ptr<KSIcon>& icon() const { return _icon; }
    void setIcon(const std::shared_ptr<KSIcon>& icon) { _setIconAnimated(icon, false); }
    void swapInIcon(const std::shared_ptr<KSIcon>& icon) { _setIconAnimated(icon, true); }
    KSIconLocation location() const { return _iconLocation; }
    void setLocation(KSIconLocation location);
    bool isPaused() const { return _isPaused; }
    void setPaused(bool paused);
    bool isHighlighted() const { return _highlighted; }
    void setHighlighted(bool highlighted);
    bool isLaunchDisabled() const { return _launchDisabled; }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool allowsJitter() const { return _allowJitter; }

    std::shared_ptr<KSIconViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSIconViewDelegate>& delegate) { _delegate = delegate; }
    std::shared_ptr<KSIconViewObserver> observer() const { return _observer.lock(); }
    void setObserver(const std::shared_ptr<KSIconViewObserver>& observer) { _observer = observer; }

    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings);

    // --- The image
    const std::shared_ptr<KSIconImageView>& _iconImageView() const { return _iconImageViewStorage; }
    const std::shared_ptr<TKView>& _currentImageView() const { return _currentImageViewStorage; }
    std::shared_ptr<TKImage> iconImageSnapshot();
    Rect iconImageFrame() const;
    Point iconImageCenter() const;
    Size iconImageVisibleSize() const;
    // Where the image's centre lies over the wallpaper (set by the list that
    // lays the icon out): the icon's blurred plates sample the wallpaper there.
    const Point& wallpaperRelativeImageCenter() const { return _wallpaperRelativeImageCenter; }
    void setWallpaperRelativeImageCenter(const Point& center);

    // --- Alphas: of the image; of the accessories (badge and progress); of the label.
    double iconImageAlpha() const { return _iconImageAlpha; }
    double iconAccessoryAlpha() const { return _iconAccessoryAlpha; }
    double iconLabelAlpha() const { return _iconLabelAlpha; }
    void setIconImageAlpha(double alpha);
    void setIconAccessoryAlpha(double alpha);
    void setIconLabelAlpha(double alpha);
    void setIconImageAndAccessoryAlpha(double alpha);
    void setAllIconElementsButLabelToHidden(bool hidden);

    // --- Label and label accessory
    KSIconViewLabel& label() { return *_label; }
    const KSIconViewLabel& label() const { return *_label; }
    // The parameters of the label's image; views that draw their label
    // differently (the car display's focused icons) build their own.
    virtual std::shared_ptr<const KSIconLabelImageParameters> _labelImageParameters() const;

    // --- Badge
    const std::shared_ptr<TKGestureRecognizer>& appIconFirmpressGestureRecognizer() const {
        return _appIconFirmpressGestureRecognizer;
    }
    void setAppIconFirmpressGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer);

    // --- Crossfading the image into another view (an application's snapshot
    // or an open folder) and back.
    void prepareToCrossfadeImageWithViewCrossfadeTypeMaskCornersTrueCrossfade(const std::shared_ptr<TKView>& view,
                                                                              std::uint64_t crossfadeType,
                                                                              bool maskCorners, bool trueCrossfade);
    void prepareToCrossfadeImageWithViewCrossfadeTypeMaskCornersTrueCrossfadeAnchorPoint(
        const std::shared_ptr<TKView>& view, std::uint64_t crossfadeType, bool maskCorners, bool trueCrossfade,
        const Point& anchorPoint);
    const std::shared_ptr<KSIconImageCrossfadeView>& _crossfadeView() const { return _crossfadeViewStorage; }
    void setCrossfadeFraction(double fraction);
    void setIconBlurFraction(double fraction);
    void setAppSnapshotBlurFraction(double fraction);
    void setAppSnapshotCornerRadiusFraction(double fraction);
    void setMorphFractionTotalScale(double fraction, double totalScale);
    void cleanupAfterCrossfade();

    // How far the label and the badge reach out of the bounds (negative insets).
    EdgeInsets snapshotEdgeInsets() const;

    // --- Layout
    void layoutSubviews() override;
    // Keeps the untransformed frame: a frame set while the view is scaled or
    // rotated describes the view without its transform.
    void setFrame(const Rect& frame) override;
    Point unjitterPoint() const { return _unjitterPoint; }
    Rect _frameForImageView() const;
    Rect _frameForVisibleImage() const { return _visibleImageRect; }

    // --- Touches and presses. Touches of the indirect type go to the toolkit.
    // A touch held for the long-press duration (0.75 s, or the grab duration
    // while editing) reports a long press; a touch that ends in the icon
    // reports a tap when the delegate allows it. Grab points are measured in
    // the home content view.
    void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesMovedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesCancelledWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void pressesBeganWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) override;
    void pressesChangedWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) override;
    void pressesEndedWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) override;
    void pressesCancelledWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) override;
    void didMoveToWindow() override;
    // Only the image takes touches, not the label.
    bool pointInsideWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) override;
    // Within the bounds grown by 25 points on every side.
    bool pointMostlyInsideWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) const;
    // Stops a pending long press, and the haptic it armed.
    void cancelLongPressTimer();
    // The haptic a long press arms halfway and its delegate may play.
    const std::shared_ptr<TKImpactFeedbackBehavior>& feedbackBehavior() const { return _feedbackBehavior; }
    bool isTouchDownInIcon() const { return _touchDownInIcon; }
    void setTouchDownInIcon(bool down) { _touchDownInIcon = down; }
    Point grabPoint() const { return _grabPoint; }
    // Whether the moving touch is still in the icon (its image, with some slack).
    bool isTouchInIcon() const { return _touchInIcon; }
    virtual bool allowsTapWhileEditing() const { return false; }
    bool isInDock() const { return _iconLocation == KSIconLocation::Dock; }
    // While editing, how long a touch waits before it grabs the icon: 0 in
    // the dock, else from 0.05 s at the page's edges to 0.1 s in its middle.
    virtual double grabDurationForEvent(const std::shared_ptr<TKEvent>& event) const;

    // --- Editing: the icon jitters while editing (unless jitter is
    // suppressed, paused, overlapped or not allowed) and shows a close box
    // at its leading top corner when the delegate wants one.
    bool isEditing() const { return _isEditing; }
    void setIsEditing(bool editing) { setIsEditingAnimated(editing, false); }
    void setIsEditingAnimated(bool editing, bool animated);
    virtual void _applyEditingStateAnimated(bool animated);
    // Made on first need and kept; in the view only while shown.
    const std::shared_ptr<KSCloseBoxView>& closeBox() const;
    // Hands the wallpaper-relative image centre to the parts that sample the
    // wallpaper: the close box here, the folder's plate in a folder icon.
    virtual void _updateAdaptiveColors();
    void setAllowJitter(bool allow);
    bool isJittering() const { return _isJittering; }
    void removeAllIconAnimations();
    void setIconPosition(const Point& position);

    // --- Drag and drop
    bool isGrabbed() const { return _isGrabbed; }
    void setIsGrabbed(bool grabbed);
    bool isOverlapping() const { return _isOverlapping; }
    void setIsOverlapping(bool overlapping);
    void setRefusesRecipientStatus(bool refuses) { _refusesRecipientStatus = refuses; }
    bool canReceiveGrabbedIcon(KSIconView& grabbedIconView);
    // The glow under the image while another icon hovers over this one;
    // callers animate showDropGlow.
    virtual void prepareDropGlow();
    virtual void showDropGlow(bool show);
    virtual void removeDropGlow();
    virtual std::shared_ptr<TKView> dropGlow() const;

    // KSIconObserver
    void iconAccessoriesDidUpdate(const std::shared_ptr<KSIcon>& icon) override;
    void iconLaunchEnabledDidChange(const std::shared_ptr<KSIcon>& icon) override;

    void prepareForReuse() override;

protected:
    // Gives the builder this view's icon, location, view, legibility settings and the
    // enhance-background-contrast setting.
    void _configureLabelImageParametersBuilder(KSIconLabelImageParametersBuilder& builder) const;
    // Refuses, by raising, an icon a view of this class cannot show; none is always allowed.
    virtual void _checkIconKind(const std::shared_ptr<KSIcon>&) const {}

private:
    // The depth animates inside a view animation (the zoom moves icons in and out).
    bool _shouldAnimatePropertyWithKey(const std::string& key) const override;
    void _setIconAnimated(const std::shared_ptr<KSIcon>& icon, bool animated);
    void _updateIconImageViewAnimated(bool animated);
    void _updateAccessoryViewWithAnimation(bool animated);
    bool _displaysBadges() const;
    void _createAccessoryViewIfNecessary();
    void _updateBrightness();
    void _updateProgressAnimated(bool animated);
    KSIconAccessoryView* _badge() const;
    void _scheduleLongPressTimer(double interval, void (KSIconView::*handler)());
    double _longPressDurationForEvent(const std::shared_ptr<TKEvent>& event) const;
    std::shared_ptr<TKView> _homeContentView() const;
    void _reorientHomeWindow() const;
    void _delegateTouchEnded(bool cancelled);
    bool _delegateTapAllowed();
    void _applyGrabAndOverlapScale(double scale);

    std::uint64_t _contentType;
    std::shared_ptr<KSIcon> _icon;
    KSIconLocation _iconLocation = KSIconLocation::HomeScreen;
    std::shared_ptr<TKView> _currentImageViewStorage;
    std::shared_ptr<KSIconImageView> _iconImageViewStorage;
    std::shared_ptr<KSIconImageCrossfadeView> _crossfadeViewStorage;
    std::shared_ptr<TKView> _accessoryViewStorage;
    std::shared_ptr<TKGestureRecognizer> _appIconFirmpressGestureRecognizer;
    std::shared_ptr<KSFolderIconBackgroundView> _dropGlow;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    std::weak_ptr<KSIconViewDelegate> _delegate;
    std::weak_ptr<KSIconViewObserver> _observer;
    bool _isPaused = false;
    bool _highlighted = false;
    bool _launchDisabled = false;
    bool _allowJitter = true;
    bool _enabled = true;
    bool _isEditing = false;
    bool _isGrabbed = false;
    bool _isOverlapping = false;
    bool _refusesRecipientStatus = false;
    bool _isJittering = false;
    bool _touchDownInIcon = false;
    // Whether the moving touch is in the icon (the touch's last state).
    bool _touchInIcon = true;
    Point _grabPoint;
    std::shared_ptr<SWTimer> _longPressTimer;
    std::shared_ptr<TKImpactFeedbackBehavior> _feedbackBehavior;
    double _longPressGrabDuration = 0;
    Point _unjitterPoint;
    Rect _visibleImageRect;
    Point _wallpaperRelativeImageCenter;
    double _iconImageAlpha = 1;
    double _iconAccessoryAlpha = 1;
    double _iconLabelAlpha = 1;
    // Made with the view: its label (with the label's accessory) and its close box.
    std::unique_ptr<KSIconViewLabel> _label;
    std::unique_ptr<KSIconViewCloseBox> _closeBox;

    friend class KSIconViewTestApi;
    void _applyIconImageAlpha(double alpha);
    void _applyIconAccessoryAlpha(double alpha);
    std::string _automationID() const;
    Rect _frameForAccessoryView() const;
    void _handleFirstHalfLongPressTimer();
    void _handleSecondHalfLongPressTimer();
    void _updateJitter();
    // Fresh for each view: a random path and phase, 0.25 s, additive, endless.
    static std::shared_ptr<TKAnimation> _jitterPositionAnimation();
    static std::shared_ptr<TKAnimation> _jitterTransformAnimation();
};
