#pragma once

#include "legacylock/KSNotificationCell.h"

#include <memory>
#include <optional>
#include <string>

class KSAwayListCellButtonHandler;
class KSLockScreenActionContext;
class KSLockScreenNotificationScrollView;
class TKScrollViewDelegate;

// A row of the legacy lock screen's list: the base row on a sideways swipe
// page, with the unlock line (the action's lock label, on the top row only),
// the lock screen's colours and an action button that tells a handler.
class KSLockScreenNotificationCell : public KSNotificationCell {
public:
    KSLockScreenNotificationCell(TKTableViewCellStyle style, const std::string& reuseIdentifier);
    ~KSLockScreenNotificationCell() override;

    static double unlockLineBaselineOffsetFromPreviousLine();
    static double lastLineBottomPadding();
    // Whether the row class shows the unlock line at all.
    virtual bool wantsUnlockActionText() const { return true; }
    std::shared_ptr<const TKColor> defaultColorForRole(TextRole role) const override;
    static std::shared_ptr<const TKColor> vibrantTextColor();

    // --- Swipe page and action
    const std::shared_ptr<KSLockScreenNotificationScrollView>& contentScrollView() const {
        return _contentScrollView;
    }
    const std::shared_ptr<KSLockScreenActionContext>& lockScreenActionContext() const {
        return _lockScreenActionContext;
    }
    void setLockScreenActionContext(std::shared_ptr<KSLockScreenActionContext> context);
    bool isTopCell() const { return _isTopCell; }
    void setIsTopCell(bool isTop);
    // A label makes an action button that tells the handler (held weakly).
    void setButtonLabelHandler(const std::optional<std::string>& label,
                               const std::shared_ptr<KSAwayListCellButtonHandler>& handler);
    virtual void setContentAlpha(double alpha);
    double contentScrollViewWidth() const { return _contentScrollViewWidth; }
    void setContentScrollViewWidth(double width);
    void resetScrollView();
    void scrollToOriginAnimated(bool animated);
    bool resetsScrollOnPluginWillDisable() const { return _resetsScrollOnPluginWillDisable; }
    void setResetsScrollOnPluginWillDisable(bool resets);
    bool shouldAnimateHintForTouchInCell(const Point& point) const;
    // Shifts the row's content sideways (0 puts it back), so that it stays
    // in place on screen while a swipe drags the lock screen along.
    void setContentTranslation(double x);
    // The swipe scroll view's delegate while there is an action context; held weakly.
    std::shared_ptr<TKScrollViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<TKScrollViewDelegate>& delegate) { _delegate = delegate; }
    const std::shared_ptr<TKLabel>& unlockTextLabel() const { return _unlockTextLabel; }

    // Row heights: the base answers 0; bulletin rows give the real height.
    static double
    rowHeightForTitleSubtitleBodyMaxLinesAttachmentSizeSecondaryContentSizeDatesVisibleRowWidthIncludeUnlockActionText(
        const std::optional<std::string>& title, const std::optional<std::string>& subtitle,
        const std::optional<std::string>& body, std::uint64_t maxLines, const Size& attachmentSize,
        const Size& secondaryContentSize, bool datesVisible, double rowWidth, bool includeUnlockActionText);

    // At full graphics quality the separator always overlays.
    std::int64_t separatorBackdropOverlayBlendMode() const override;
    void setSeparatorBackdropOverlayBlendMode(std::int64_t mode) override;
    void setRelevanceDateLabel(std::shared_ptr<TKLabel> label) override;
    bool shouldVerticallyCenterContent() const override;
    void prepareForReuse() override;
    void layoutSubviews() override;

    void _assembleSubviews() override;

private:
    void _updateUnlockText(const std::optional<std::string>& text);
    void _showUnlockTextIfWanted();
    double _unlockLineOrigin() const;

    bool _isTopCell = false;
    std::weak_ptr<KSAwayListCellButtonHandler> _actionButtonHandler;
    std::shared_ptr<KSLockScreenNotificationScrollView> _contentScrollView;
    std::shared_ptr<KSLockScreenActionContext> _lockScreenActionContext;
    std::shared_ptr<TKLabel> _unlockTextLabel;
    std::weak_ptr<TKScrollViewDelegate> _delegate;
    bool _resetsScrollOnPluginWillDisable = false;
    std::shared_ptr<Object> _pluginObserverToken;
    double _contentScrollViewWidth = 0;
};
