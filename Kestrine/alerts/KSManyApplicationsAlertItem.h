#pragma once

#include "alerts/KSAlertItem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class WKApplicationInfo;

// Lets the user pick which of several applications opens a document: one
// button for each of the first five, then Cancel. The chosen application is
// given the document in its cloud container and opens it. Either way the
// completion runs with true. Not on the lock screen; a lock takes it away.
class KSManyApplicationsAlertItem final : public KSAlertItem {
public:
    using Completion = std::function<void(bool)>;

    static constexpr std::size_t kMaximumApplicationButtons = 5;

    // The URL and the applications are required ("Invalid parameter not
    // satisfying: url" and "applications").
    KSManyApplicationsAlertItem(std::string url, std::vector<std::shared_ptr<WKApplicationInfo>> applications,
                                Completion completion);

    const std::string& url() const { return _url; }
    const std::vector<std::shared_ptr<WKApplicationInfo>>& applications() const { return _applications; }
    const Completion& completion() const { return _completion; }

    bool shouldShowInLockScreen() const override { return false; }
    bool dismissOnLock() const override { return true; }
    bool allowMenuButtonDismissal() const override { return true; }
    std::string alertTitle() const override;
    std::string alertMessage() const override;
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;

private:
    void _dismissForButton();

    const std::string _url;
    const std::vector<std::shared_ptr<WKApplicationInfo>> _applications;
    const Completion _completion;

    // The document goes into the application's container and opens there;
    // a refusal of the container is logged and nothing opens.
    void _openDocumentWithApplication(const std::string& bundleIdentifier);
};
