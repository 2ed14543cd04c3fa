#pragma once

#include "tidings/TDBulletin.h"

#include <functional>
#include <memory>

class TKViewController;

// Fetches the custom secondary content a bulletin's row shows below its
// title lines, for the lock-screen list.
class KSBulletinListUtilities {
public:
    KSBulletinListUtilities() = delete;

    using Completion = std::function<void(std::shared_ptr<TKViewController> controller)>;
    // Bulletins name no remote content view controller on this platform, so
    // the completion runs at once with nullptr.
    static void requestSecondaryContentViewControllerForBulletinCompletion(const TDBulletinRef& bulletin,
                                                                           const Completion& completion);
};
