#include "update/KSLogoutProgressAlertView.h"

#include "applications/KSApplication.h"
#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"
#include "homescreen/KSIconListView.h"
#include "icons/KSIconStrings.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKScreen.h"

#include <regex>
#include <string>

namespace {

constexpr double kGoodbyeFontSize = 48;
constexpr double kDetailFontSize = 20;
constexpr double kGoodbyeHorizontalInset = 72;
constexpr double kRowSpacing = 36;

std::shared_ptr<TKLabel> detailLabel() {
    auto label = std::make_shared<TKLabel>();
    label->setFont(TKFont::systemFontOfSize(kDetailFontSize));
    label->setTextAlignment(TKTextAlignment::Center);
    return label;
}

// Which of the four layouts applies: a large tablet screen or not, landscape or not.
struct LayoutClass {
    bool large;
    bool landscape;
};

LayoutClass layoutClass() {
    const auto screen = TKScreen::mainScreen();
    const bool large = KSSharedDeviceClassIsTablet() && screen && screen->bounds().size.height > 1024;
    const auto& host = KSShellServices::current().base().windowHost();
    const auto orientation = host ? host->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
    return {large, orientation == TKInterfaceOrientation::LandscapeLeft ||
                       orientation == TKInterfaceOrientation::LandscapeRight};
}

double pick(double largePortrait, double largeLandscape, double otherPortrait, double otherLandscape) {
    const LayoutClass current = layoutClass();
    if (current.large)
        return current.landscape ? largeLandscape : largePortrait;
    return current.landscape ? otherLandscape : otherPortrait;
}

// A one-line label's first baseline sits its font's ascender below its top.
double topForBaseline(const TKLabel& label, double baseline) {
    return baseline - label.font()->ascender();
}

} // namespace

KSLogoutProgressAlertView::KSLogoutProgressAlertView(const Rect& frame)
    : KSAlertView(frame), _userAvatarView(std::make_shared<TKImageView>()),
      _goodbyeLabel(std::make_shared<TKLabel>()), _savingDocumentsContainerView(std::make_shared<TKView>()),
      _savingDocumentsLabel(detailLabel()), _savingDocumentsMoreLabel(detailLabel()),
      _blameContainerView(std::make_shared<TKView>()), _blameAppNameLabel(detailLabel()) {
    _goodbyeLabel->setFont(TKFont::systemFontOfSizeWeight(kGoodbyeFontSize, TKFontWeightThin));
    _goodbyeLabel->setTextAlignment(TKTextAlignment::Center);
    _goodbyeLabel->setAdjustsFontSizeToFitWidth(true);
    _goodbyeLabel->setMinimumScaleFactor(0.8);
}

std::shared_ptr<KSLogoutProgressAlertView> KSLogoutProgressAlertView::withFrame(const Rect& frame) {
    auto view = std::make_shared<KSLogoutProgressAlertView>(frame);
    view->_savingDocumentsContainerView->addSubview(view->_savingDocumentsLabel);
    view->_blameContainerView->addSubview(view->_blameAppNameLabel);
    for (const auto& subview : std::initializer_list<std::shared_ptr<TKView>>{
             view->_goodbyeLabel, view->_userAvatarView, view->_savingDocumentsContainerView,
             view->_savingDocumentsMoreLabel, view->_blameContainerView})
        view->addSubview(subview);
    view->_updateViewData();
    return view;
}

void KSLogoutProgressAlertView::setProgressVisible(bool visible) {
    _savingDocumentsContainerView->setHidden(!visible);
}

void KSLogoutProgressAlertView::setUserContact(const CNContact& contact) {
    if (contact == _userContact)
        return;
    _userContact = contact;
    _updateViewData();
}

void KSLogoutProgressAlertView::setPendingApplications(
    std::vector<std::shared_ptr<KSApplication>> applications) {
    _pendingApplications = std::move(applications);
    _updateViewData();
}

void KSLogoutProgressAlertView::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    if (settings == _legibilitySettings ||
        (settings && _legibilitySettings && settings->isEqual(*_legibilitySettings)))
        return;
    _legibilitySettings = std::move(settings);
    _updateLegibility();
}

void KSLogoutProgressAlertView::layoutForInterfaceOrientation(TKInterfaceOrientation orientation) {
    KSAlertView::layoutForInterfaceOrientation(orientation);
    setNeedsLayout();
}

double KSLogoutProgressAlertView::_goodbyeLabelBaselineOffset() {
    return pick(315, 184, 184, 138);
}

double KSLogoutProgressAlertView::_moreDocumentsLabelBaselineOffset() {
    return pick(-212, -124.5, -128, -78.5);
}

double KSLogoutProgressAlertView::_userAvatarVerticalOffsetFromCenter() {
    return pick(-20, -20, -20, 0);
}

void KSLogoutProgressAlertView::layoutSubviews() {
    KSAlertView::layoutSubviews();
    const Rect bounds = this->bounds();
    const double width = bounds.size.width;
    const double centerX = width / 2;
    const auto place = [](const std::shared_ptr<TKView>& view, double centerX, double top, const Size& size) {
        view->setFrame({{centerX - size.width / 2, top}, size});
    };
    const Size goodbyeSize =
        _goodbyeLabel->sizeThatFits({width - kGoodbyeHorizontalInset, bounds.size.height});
    place(_goodbyeLabel, centerX, topForBaseline(*_goodbyeLabel, _goodbyeLabelBaselineOffset()),
          {std::min(goodbyeSize.width, width - kGoodbyeHorizontalInset), goodbyeSize.height});
    place(_userAvatarView, centerX,
          bounds.size.height / 2 + _userAvatarVerticalOffsetFromCenter() - kAvatarDiameter / 2,
          {kAvatarDiameter, kAvatarDiameter});
    // From the bottom up: the more line, the blame row 36 points above it, the saving row 36 above that.
    const double moreBaseline = bounds.size.height + _moreDocumentsLabelBaselineOffset();
    const auto placeRow = [&](const std::shared_ptr<TKView>& row, const std::shared_ptr<TKLabel>& label,
                              double baseline) {
        const Size size = label->sizeThatFits({width, bounds.size.height});
        place(row, centerX, topForBaseline(*label, baseline), size);
        label->setFrame({{0, 0}, size});
    };
    const Size moreSize = _savingDocumentsMoreLabel->sizeThatFits({width, bounds.size.height});
    place(_savingDocumentsMoreLabel, centerX, topForBaseline(*_savingDocumentsMoreLabel, moreBaseline),
          moreSize);
    placeRow(_blameContainerView, _blameAppNameLabel, moreBaseline - kRowSpacing);
    placeRow(_savingDocumentsContainerView, _savingDocumentsLabel, moreBaseline - 2 * kRowSpacing);
}

void KSLogoutProgressAlertView::_updateLegibility() {
    const auto color = _legibilitySettings ? _legibilitySettings->contentColor() : TKColor::whiteColor();
    for (const auto& label :
         {_goodbyeLabel, _savingDocumentsLabel, _savingDocumentsMoreLabel, _blameAppNameLabel})
        label->setTextColor(color);
    _updateUserAvatar();
}

void KSLogoutProgressAlertView::_updateViewData() {
    _updateGoodbye();
    _updateUserAvatar();
    _updateBlame();
    setNeedsLayout();
}

void KSLogoutProgressAlertView::_updateGoodbye() {
    const std::string format = KSIconLocalizedString("LOGOUT_GOODBYE_USER_NAME_FORMAT");
    std::string name;
    static const std::regex token("<[a-z]+>");
    std::smatch match;
    if (std::regex_search(format, match, token)) {
        const std::string found = match.str();
        std::string replacement;
        if (found == "<firstname>") {
            replacement = _userContact.givenName;
        } else if (found == "<surname>") {
            replacement = _userContact.familyName;
        } else if (found == "<fullname>" && !_userContact.givenName.empty() &&
                   !_userContact.familyName.empty()) {
            replacement = _userContact.givenName + " " + _userContact.familyName;
        }
        if (!replacement.empty())
            name = std::string(match.prefix()) + replacement + std::string(match.suffix());
    }
    _goodbyeLabel->setText(name.empty()
                               ? KSIconLocalizedString("LOGOUT_GOODBYE_USER_NO_NAME")
                               : KSIconStringWithName(KSIconLocalizedString("LOGOUT_GOODBYE_USER"), name));
}

void KSLogoutProgressAlertView::_updateUserAvatar() {
    const std::int64_t style = _legibilitySettings ? _legibilitySettings->style() : 1;
    const CNMonogrammer monogrammer(style == 0 || style == 1 ? 3 : 2, kAvatarDiameter);
    _userAvatarView->setImage(monogrammer.monogramForContact(_userContact));
}

void KSLogoutProgressAlertView::_updateBlame() {
    if (_pendingApplications.empty()) {
        _savingDocumentsLabel->setText(KSIconLocalizedString("LOGOUT_SAVING_DOCUMENTS"));
        _savingDocumentsMoreLabel->setHidden(true);
        _blameContainerView->setHidden(true);
        return;
    }
    _savingDocumentsLabel->setText(KSIconLocalizedString("LOGOUT_SAVING_DOCUMENTS_FROM"));
    _blameAppNameLabel->setText(_pendingApplications.front()->displayName());
    _blameContainerView->setHidden(false);
    const std::size_t more = _pendingApplications.size() - 1;
    _savingDocumentsMoreLabel->setHidden(more == 0);
    if (more > 0) {
        _savingDocumentsMoreLabel->setText(KSIconStringWithName(
            KSIconLocalizedStringFromTable("LOGOUT_SAVING_DOCUMENTS_MORE_COUNT", "KestrinePlurals"),
            std::to_string(more)));
    }
}
