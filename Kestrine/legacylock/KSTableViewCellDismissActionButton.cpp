/*
 * Shows a centred dismiss image and adds or removes a separator view at the top and bottom edges.
 * Both separator setters go through `_setSeparator()`, which changes an edge's flag and view
 * together, so layoutSubviews() can go by the pointers alone. The graphics quality is read only at
 * construction, so a later change does not reach an existing button. The image joins the view in
 * withStyle(), not in the constructor.
 */
#include "legacylock/KSTableViewCellDismissActionButton.h"

#include "legacylock/KSNotificationCell.h"
#include "legacylock/KSTableViewCellActionButton.h"
#include "notifications/KSNotificationSeparatorView.h"
#include "notifications/KSNotificationsClearButton.h"

#include "base/KSGraphicsQuality.h"

#include "toolkit/TKImageView.h"
#include "toolkit/TKLayer.h"


KSTableViewCellDismissActionButton::KSTableViewCellDismissActionButton()
    : TKButton(TKButtonType::Custom),
      _dismissImageView(std::make_shared<TKImageView>(
          KSNotificationsClearButton::compositeCircleXImageWithGraphicsQuality(KSGraphicsQuality()))) {
    _dismissImageView->setUserInteractionEnabled(false);
    // layoutSubviews() reads this size back and only moves the image, so it has to be settled
    // here.
    _dismissImageView->sizeToFit();
    if (KSGraphicsQuality() == 100) {
        layer()->setAllowsGroupBlending(false);
        _dismissImageView->setClipsToBounds(true);
        _dismissImageView->layer()->setCompositingFilter(TKCompositingFilterColorDodge);
    }
}

std::shared_ptr<KSTableViewCellDismissActionButton>
KSTableViewCellDismissActionButton::withStyle(std::int64_t) {
    auto button = std::make_shared<KSTableViewCellDismissActionButton>();
    button->addSubview(button->_dismissImageView);
    return button;
}

Size KSTableViewCellDismissActionButton::sizeThatFits(const Size& size) const {
    return {_shouldUseNarrowWidth ? kNarrowWidth : KSBulletinCellButtonWidth, size.height};
}

void KSTableViewCellDismissActionButton::layoutSubviews() {
    TKButton::layoutSubviews();
    const Rect b = bounds();
    const Size image = _dismissImageView->frame().size;
    // Centring can give fractions: an image 30 wide in a button 75 wide starts at 22.5, which is
    // then rounded to the screen's scale.
    _dismissImageView->setFrame(RoundToScale(
        Rect::make(b.midX() - image.width * 0.5, b.midY() - image.height * 0.5, image.width, image.height),
        KSNotificationCellScreenScale()));
    if (_topSeparatorView) {
        _topSeparatorView->setFrame(Rect::make(0, 0, b.width(), _topSeparatorView->height()));
    }
    if (_bottomSeparatorView) {
        const double height = _bottomSeparatorView->height();
        // In a button 60 high, a separator 0.5 high starts at 59.5, so it ends exactly at the
        // lower edge.
        _bottomSeparatorView->setFrame(Rect::make(0, b.height() - height, b.width(), height));
    }
}

void KSTableViewCellDismissActionButton::_setSeparator(
    std::shared_ptr<KSNotificationSeparatorView>& separator, bool& flag, bool draws) {
    // A repeated request has to stop here, or a second separator would be added while the first
    // stayed in the view with no pointer to it.
    if (draws == flag)
        return;
    flag = draws;
    if (draws) {
        separator = _separatorClass.separatorForCurrentState();
        addSubview(separator);
    } else if (separator) {
        separator->removeFromSuperview();
        separator = nullptr;
    }
    setNeedsLayout();
}

void KSTableViewCellDismissActionButton::setDrawsTopSeparator(bool draws) {
    _setSeparator(_topSeparatorView, _drawsTopSeparator, draws);
}

void KSTableViewCellDismissActionButton::setDrawsBottomSeparator(bool draws) {
    _setSeparator(_bottomSeparatorView, _drawsBottomSeparator, draws);
}
