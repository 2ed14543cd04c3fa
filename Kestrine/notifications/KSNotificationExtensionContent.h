#pragma once

#include "usernotifications/NCInteractiveNotificationHost.h"
#include "usernotifications/NCNotificationRequest.h"

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <functional>
#include <memory>
#include <string_view>

class NCInteractiveNotificationHostViewController;
class NCNotificationShortLookViewController;

// The content an application's notification extension serves into an
// expanded banner: requested from the extension the request's bulletin
// names, for the banner's notification (its title and message), and shown
// below the banner's own texts once it connects. What the content asks (a
// dismissal with its context) goes to `onDismissal`. Going, it takes the
// content away and lets the extension go. Main thread only.
class KSNotificationExtensionContent final : public Object, public NCInteractiveNotificationHostDelegate {
public:
    using DismissalHandler = std::function<void(const Value& context)>;

    // The action a "mark as read" content's dismissal names.
    static constexpr std::string_view kMarkReadAction = "mark-read";

    // nullptr when the request's bulletin names no extension content.
    static std::shared_ptr<KSNotificationExtensionContent>
    forBanner(const std::shared_ptr<NCNotificationShortLookViewController>& banner, DismissalHandler onDismissal);
    // Use forBanner.
    KSNotificationExtensionContent(std::weak_ptr<NCNotificationShortLookViewController> banner,
                                   DismissalHandler onDismissal);
    ~KSNotificationExtensionContent() override;

    const std::shared_ptr<NCInteractiveNotificationHostViewController>& host() const { return _host; }

    // --- NCInteractiveNotificationHostDelegate
    void hostViewControllerDidChangePreferredContentSize(TKViewController& host) override;
    void hostViewControllerDidRequestDismissalWithContext(TKViewController& host, const Value& context) override;
    void hostViewControllerServiceRequestedDismissalEnabled(TKViewController&, bool) override {}

private:
    void _request(const NCNotificationRequestRef& request);
    void _show(const std::shared_ptr<NCInteractiveNotificationHostViewController>& host);
    void _layOut();

    std::weak_ptr<NCNotificationShortLookViewController> _banner;
    DismissalHandler _onDismissal;
    std::shared_ptr<NCInteractiveNotificationHostViewController> _host;
};
