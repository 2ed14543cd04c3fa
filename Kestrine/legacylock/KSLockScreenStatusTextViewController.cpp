#include "legacylock/KSLockScreenStatusTextViewController.h"

#include "applications/KSPlatformController.h"
#include "base/KSDefaults.h"
#include "base/KSShellServices.h"
#include "cover/KSFoyerStatusTextViewController.h"

#include "graphics/TKFont.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "kestrineuiservices/KSUILegibilityLabel.h"
#include "toolkit/TKLegibilitySettings.h"

namespace {

constexpr std::int64_t kLegibilityStyle = 1;
// The toolkit's high legibility strength.
constexpr double kHighStrength = 0.5;
constexpr double kFontSize = 10.5;
constexpr double kTextAlpha = 0.6;

} // namespace

KSLockScreenStatusTextViewController::KSLockScreenStatusTextViewController()
    : _textLabel(std::make_shared<KSUILegibilityLabel>(
          std::make_shared<const TKLegibilitySettings>(kLegibilityStyle, nullptr), kHighStrength)) {
    _textLabel->setFont(TKFont::systemFontOfSize(kFontSize));
    _textLabel->setText(KSFoyerStatusTextViewController::legalString());
    _textLabel->setAlpha(kTextAlpha);
}

void KSLockScreenStatusTextViewController::loadView() {
    updateTextView();
    setView(_textLabel);
}

void KSLockScreenStatusTextViewController::didMoveToParentViewController(
    const std::shared_ptr<TKViewController>& parent) {
    if (parent)
        updateTextView();
    TKViewController::didMoveToParentViewController(parent);
}

void KSLockScreenStatusTextViewController::updateTextView() {
    const bool shows = KSShellServices::current().applications().platformController()->isInternalInstall() &&
                       KSShellServices::current().base().localDefaults()->lockScreenDefaults()->showLegalText();
    _textLabel->setText(shows ? KSFoyerStatusTextViewController::legalString() : std::string());
    if (shows)
        _textLabel->sizeToFit();
    _textLabel->setHidden(!shows);
}
