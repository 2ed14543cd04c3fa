#pragma once

// What the notification centre's search host asks of, and tells, the sheet
// that embeds it.
class KSNotificationCenterWithSearchViewControllerPresentationDelegate {
public:
    virtual ~KSNotificationCenterWithSearchViewControllerPresentationDelegate() = default;

    // Whether search is coming or going for a partial pull-down of the sheet.
    virtual bool searchIsPresentingOrDismissingForPartialPulldown() const = 0;
    // The room kept free under the shared content, in points.
    virtual double contentBottomInset() const = 0;
    // The shared content presented or dismissed a modal view controller.
    virtual void didPresentOrDismissModalViewController() = 0;
};
