/*
 * Builds the page that explains class-0 messages, a centred title above one block of body text
 * taken from the "USSD" string table. viewDidLoad makes both labels before either joins the view,
 * and viewDidLayoutSubviews places them from the view's current bounds.
 */
#include "telephony/KSSMSClass0AboutViewController.h"

#include "icons/KSIconStrings.h"

#include "toolkit/TKLabel.h"

namespace {

constexpr double kNavigationBarHeight = 44;
constexpr double kInset = 10;

} // namespace

// The two names go in as a list, the class-0 name first and the flash name second, so the
// localized body has to take them in that order.
std::string KSSMSClass0AboutViewController::formattedAboutText() {
    return KSIconStringWithNames(KSIconLocalizedStringFromTable("CLASS0SMS_ABOUT_BODY", "USSD"),
                                 {KSIconLocalizedStringFromTable("CLASS0SMS_CLASS_0_SMS", "USSD"),
                                  KSIconLocalizedStringFromTable("CLASS0SMS_FLASH_SMS", "USSD")});
}

void KSSMSClass0AboutViewController::viewDidLoad() {
    TKViewController::viewDidLoad();
    _aboutContentView = std::make_shared<TKLabel>();
    _aboutContentView->setText(formattedAboutText());
    _navigationTitle = std::make_shared<TKLabel>();
    _navigationTitle->setText(KSIconLocalizedStringFromTable("CLASS0SMS_ABOUT_TITLE", "USSD"));
    _navigationTitle->setTextAlignment(TKTextAlignment::Center);
    view()->addSubview(_aboutContentView);
    view()->addSubview(_navigationTitle);
    // Runs the layout pass by hand, so both labels have frames as soon as loading ends.
    viewDidLayoutSubviews();
}

void KSSMSClass0AboutViewController::viewDidLayoutSubviews() {
    TKViewController::viewDidLayoutSubviews();
    // A layout pass can come before viewDidLoad has made the labels. Testing the body label covers
    // the title too, as both exist before either is added to the view.
    if (!_aboutContentView) {
        return;
    }
    const Rect bounds = view()->bounds();
    _navigationTitle->setFrame(Rect{{0, 0}, {bounds.size.width, kNavigationBarHeight}});
    // The body fills what the title strip leaves, less the inset on each side: in a 320 x 568 view
    // it starts at (10, 54) and measures 300 x 504, ending 10 points above the bottom.
    _aboutContentView->setFrame(
        Rect{{kInset, kNavigationBarHeight + kInset},
             {bounds.size.width - 2 * kInset, bounds.size.height - kNavigationBarHeight - 2 * kInset}});
}

void KSSMSClass0AboutViewController::doneButtonTapped() {
    dismissViewControllerAnimatedCompletion(true, nullptr);
}
