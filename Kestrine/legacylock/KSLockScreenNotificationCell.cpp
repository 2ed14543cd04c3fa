#include "legacylock/KSLockScreenNotificationCell.h"

#include "legacylock/KSAwayListCellButtonHandler.h"
#include "legacylock/KSLockScreenNotificationScrollView.h"
#include "legacylock/KSLockScreenPluginNotifications.h"
#include "workspace/KSLockScreenActionContext.h"

#include "base/KSGraphicsQuality.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKBackdropOverlay.h"
#include "toolkit/TKButton.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKViewController.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr long kHighGraphicsQuality = 100;

bool isHighQuality() {
    return KSGraphicsQuality() == kHighGraphicsQuality;
}

bool enhancesContrast() {
    const auto settings = TKAccessibilitySettings::sharedInstance();
    return settings && settings->isEnhanceBackgroundContrastEnabled();
}

void makeVibrant(TKLabel& label) {
    if (!isHighQuality())
        return;
    label.layer()->setCompositingFilter(TKCompositingFilterColorDodge);
    if (const auto superview = label.superview())
        superview->layer()->setAllowsGroupBlending(false);
    label.setTextColor(KSLockScreenNotificationCell::vibrantTextColor());
}

} // namespace

KSLockScreenNotificationCell::KSLockScreenNotificationCell(TKTableViewCellStyle style,
                                                           const std::string& reuseIdentifier)
    : KSNotificationCell(style, reuseIdentifier),
      _contentScrollView(std::make_shared<KSLockScreenNotificationScrollView>()) {
    _contentScrollView->setPagingEnabled(true);
    _contentScrollView->setShowsHorizontalScrollIndicator(false);
    _contentScrollView->setShowsVerticalScrollIndicator(false);
    _contentScrollView->setBounces(false);
    _contentScrollView->setScrollEnabled(false);
    realContentView()->removeFromSuperview();
    _contentScrollView->addSubview(realContentView());
    TKTableViewCell::setSeparatorBackdropOverlayBlendMode(isHighQuality() ? TKBackdropOverlayPlusLighter
                                                                          : TKBackdropOverlayNone);
    setSeparatorInset({0, KSNotificationCellContentInset(layoutMode()), 0, 0});
}

void KSLockScreenNotificationCell::_assembleSubviews() {
    KSNotificationCell::_assembleSubviews();
    addSubview(_contentScrollView);
}

KSLockScreenNotificationCell::~KSLockScreenNotificationCell() {
    if (_pluginObserverToken)
        NotificationCenter::defaultCenter()->removeObserver(_pluginObserverToken);
    if (actionButton())
        actionButton()->removeTargetForControlEvents(nullptr, TKControlEventAllTouchEvents);
    _contentScrollView->setDelegate(nullptr);
    _contentScrollView->removeFromSuperview();
}

double KSLockScreenNotificationCell::unlockLineBaselineOffsetFromPreviousLine() {
    return FloorToScale(19, KSNotificationCellScreenScale());
}

double KSLockScreenNotificationCell::lastLineBottomPadding() {
    return FloorToScale(15, KSNotificationCellScreenScale());
}

std::shared_ptr<const TKColor> KSLockScreenNotificationCell::defaultColorForRole(TextRole role) const {
    if (role != TextRole::RelevanceDate)
        return TKColor::whiteColor();
    if (enhancesContrast())
        return TKColor::withWhiteAlpha(1, 1);
    if (isHighQuality())
        return TKColor::withWhiteAlpha(192.0 / 255, 0.75);
    return TKColor::withWhiteAlpha(1, 0.5);
}

std::shared_ptr<const TKColor> KSLockScreenNotificationCell::vibrantTextColor() {
    return enhancesContrast() ? TKColor::withWhiteAlpha(1, 1) : TKColor::withWhiteAlpha(150.0 / 255, 1);
}

void KSLockScreenNotificationCell::setLockScreenActionContext(
    std::shared_ptr<KSLockScreenActionContext> context) {
    _lockScreenActionContext = std::move(context);
    if (_lockScreenActionContext) {
        _contentScrollView->setScrollEnabled(true);
        _contentScrollView->setDelegate(delegate());
        _contentScrollView->setAssociatedCell(sharedFromThis<KSLockScreenNotificationCell>());
        _showUnlockTextIfWanted();
    } else {
        _contentScrollView->setAssociatedCell(nullptr);
        _contentScrollView->setDelegate(nullptr);
        _contentScrollView->setScrollEnabled(false);
        _updateUnlockText(std::nullopt);
    }
}

void KSLockScreenNotificationCell::_showUnlockTextIfWanted() {
    if (_isTopCell && _lockScreenActionContext && wantsUnlockActionText()) {
        _updateUnlockText(_lockScreenActionContext->lockLabel());
    } else {
        _updateUnlockText(std::nullopt);
    }
}

void KSLockScreenNotificationCell::setIsTopCell(bool isTop) {
    if (isTop == _isTopCell)
        return;
    _isTopCell = isTop;
    _showUnlockTextIfWanted();
    setNeedsLayout();
}

void KSLockScreenNotificationCell::setButtonLabelHandler(
    const std::optional<std::string>& label, const std::shared_ptr<KSAwayListCellButtonHandler>& handler) {
    _actionButtonHandler = handler;
    if (!label) {
        setActionButton(nullptr);
        return;
    }
    auto button = TKButton::buttonWithType(TKButtonType::System);
    button->setTitleForState(*label, TKControlStateNormal);
    button->setBackgroundColor(TKColor::clearColor());
    button->titleLabel()->setTextColor(defaultColorForRole(TextRole::Secondary));
    button->titleLabel()->setFont(defaultFontForRole(TextRole::Secondary));
    const std::weak_ptr<KSLockScreenNotificationCell> weakSelf =
        sharedFromThis<KSLockScreenNotificationCell>();
    button->addTargetActionForControlEvents(
        sharedFromThis<KSLockScreenNotificationCell>(),
        [weakSelf](TKControl&, TKEvent*) {
            const auto self = weakSelf.lock();
            if (const auto target = self ? self->_actionButtonHandler.lock() : nullptr)
                target->buttonPressed();
        },
        TKControlEventTouchUpInside);
    setActionButton(std::move(button));
}

void KSLockScreenNotificationCell::setContentAlpha(double alpha) {
    const std::vector<std::shared_ptr<TKView>> views = {iconView(),
                                                        attachmentView(),
                                                        primaryLabel(),
                                                        subtitleLabel(),
                                                        secondaryLabel(),
                                                        eventDateLabel(),
                                                        relevanceDateLabel(),
                                                        secondaryContentViewController()
                                                            ? secondaryContentViewController()->viewIfLoaded()
                                                            : std::shared_ptr<TKView>(),
                                                        actionButton(),
                                                        _unlockTextLabel};
    for (const auto& view : views) {
        if (view)
            view->setAlpha(alpha);
    }
}

void KSLockScreenNotificationCell::setContentScrollViewWidth(double width) {
    if (width == _contentScrollViewWidth)
        return;
    _contentScrollViewWidth = width;
    setNeedsLayout();
}

void KSLockScreenNotificationCell::resetScrollView() {
    const double width =
        _contentScrollViewWidth + KSLockScreenNotificationScrollView::scrollThresholdForPasscodeScroll();
    _contentScrollView->setFrame(Rect::make(0, 0, width, 0));
    _contentScrollView->setContentSize({2 * width, 0});
    _contentScrollView->setContentOffset({_isRightToLeft() ? 0 : width, 0});
}

void KSLockScreenNotificationCell::scrollToOriginAnimated(bool animated) {
    _contentScrollView->setContentOffsetAnimated(
        {_isRightToLeft() ? 0 : _contentScrollView->frame().width(), 0}, animated);
}

void KSLockScreenNotificationCell::setResetsScrollOnPluginWillDisable(bool resets) {
    if (resets == _resetsScrollOnPluginWillDisable)
        return;
    _resetsScrollOnPluginWillDisable = resets;
    if (resets) {
        const std::weak_ptr<KSLockScreenNotificationCell> weakSelf =
            sharedFromThis<KSLockScreenNotificationCell>();
        _pluginObserverToken = NotificationCenter::defaultCenter()->addObserverForName(
            std::string(KSLockScreenPluginWasDisabledNotification), nullptr, nullptr,
            [weakSelf](const Notification&) {
                if (const auto self = weakSelf.lock()) {
                    self->scrollToOriginAnimated(true);
                    self->setResetsScrollOnPluginWillDisable(false);
                }
            });
    } else if (_pluginObserverToken) {
        NotificationCenter::defaultCenter()->removeObserver(_pluginObserverToken);
        _pluginObserverToken = nullptr;
    }
}

void KSLockScreenNotificationCell::setContentTranslation(double x) {
    realContentView()->setTransform(x == 0 ? AffineTransform::identity()
                                           : AffineTransform::makeTranslation(x, 0));
}

bool KSLockScreenNotificationCell::shouldAnimateHintForTouchInCell(const Point& point) const {
    const double half = bounds().width() * 0.5;
    return _isRightToLeft() ? point.x > half : point.x < half;
}

double KSLockScreenNotificationCell::
    rowHeightForTitleSubtitleBodyMaxLinesAttachmentSizeSecondaryContentSizeDatesVisibleRowWidthIncludeUnlockActionText(
        const std::optional<std::string>&, const std::optional<std::string>&,
        const std::optional<std::string>&, std::uint64_t, const Size&, const Size&, bool, double, bool) {
    return 0;
}

std::int64_t KSLockScreenNotificationCell::separatorBackdropOverlayBlendMode() const {
    return isHighQuality() ? TKBackdropOverlayPlusLighter : TKBackdropOverlayNone;
}

void KSLockScreenNotificationCell::setSeparatorBackdropOverlayBlendMode(std::int64_t mode) {
    if (mode == TKBackdropOverlayNone && isHighQuality())
        return;
    TKTableViewCell::setSeparatorBackdropOverlayBlendMode(mode);
}

void KSLockScreenNotificationCell::setRelevanceDateLabel(std::shared_ptr<TKLabel> label) {
    KSNotificationCell::setRelevanceDateLabel(label);
    if (label)
        makeVibrant(*label);
}

bool KSLockScreenNotificationCell::shouldVerticallyCenterContent() const {
    return KSNotificationCell::shouldVerticallyCenterContent() && !_unlockTextLabel;
}

void KSLockScreenNotificationCell::prepareForReuse() {
    KSNotificationCell::prepareForReuse();
    if (actionButton())
        actionButton()->removeTargetForControlEvents(nullptr, TKControlEventAllTouchEvents);
    setResetsScrollOnPluginWillDisable(false);
}

void KSLockScreenNotificationCell::_updateUnlockText(const std::optional<std::string>& text) {
    if (!text || text->empty()) {
        if (_unlockTextLabel) {
            _unlockTextLabel->removeFromSuperview();
            _unlockTextLabel = nullptr;
        }
        return;
    }
    if (!_unlockTextLabel) {
        _unlockTextLabel = std::make_shared<TKLabel>();
        _unlockTextLabel->setFont(defaultFontForRole(TextRole::RelevanceDate));
        _unlockTextLabel->setTextColor(defaultColorForRole(TextRole::RelevanceDate));
        _unlockTextLabel->setBackgroundColor(TKColor::clearColor());
        _unlockTextLabel->setNumberOfLines(1);
        realContentView()->addSubview(_unlockTextLabel);
        makeVibrant(*_unlockTextLabel);
    }
    _unlockTextLabel->setText(*text);
}

double KSLockScreenNotificationCell::_unlockLineOrigin() const {
    if (const auto controller = secondaryContentViewController()) {
        if (const auto view = controller->viewIfLoaded())
            return view->frame().maxY();
    }
    for (const auto& label : {eventDateLabel(), secondaryLabel(), subtitleLabel(), primaryLabel()}) {
        if (label)
            return _yPositionAfterLabel(*label, unlockLineBaselineOffsetFromPreviousLine(),
                                        *_unlockTextLabel->font());
    }
    return 0;
}

void KSLockScreenNotificationCell::layoutSubviews() {
    KSNotificationCell::layoutSubviews();
    const Rect b = bounds();
    const bool rtl = _isRightToLeft();
    const double width =
        _contentScrollViewWidth + KSLockScreenNotificationScrollView::scrollThresholdForPasscodeScroll();
    _contentScrollView->setFrame(Rect::make(b.minX(), b.minY(), width, b.height()));
    _contentScrollView->setContentSize({2 * width, b.height()});
    _contentScrollView->setContentOffset({rtl ? 0 : width, 0});
    Rect content = realContentView()->frame();
    content.origin.x = rtl ? 0 : width;
    realContentView()->setFrame(content);
    if (_unlockTextLabel) {
        const Size fit = _unlockTextLabel->sizeThatFits(b.size);
        const double column = KSNotificationCellContentColumn(layoutMode());
        _unlockTextLabel->setFrame(Rect::make(rtl ? b.maxX() - column - fit.width : column,
                                              _unlockLineOrigin(), fit.width, fit.height));
        if (const auto attachment = attachmentView()) {
            Rect frame = attachment->frame();
            frame.origin.y = std::floor((b.height() - frame.height()) * 0.5);
            attachment->setFrame(frame);
        }
    }
}
