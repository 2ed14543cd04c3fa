#pragma once

#include "usernotifications/NCContentHostViewController.h"
#include "usernotifications/NCInteractiveNotificationHost.h"

#include <functional>
#include <memory>
#include <string>

// What the interactive content of a notification extension offers its host.
class NCInteractiveNotificationServiceInterface : public NCNotificationContentServiceInterface {
public:
    virtual void interactiveNotificationDidAppear() {}
    virtual void willPresentFromActionIdentifier(const std::string&) {}
    virtual void handleActionIdentifier(const std::string&) {}
    virtual Value actionContext() const { return {}; }
    virtual NCInlayViewService inlayViewService() const { return {}; }
    virtual bool showsKeyboard() const { return false; }
};

// What the content asks of its host.
class NCInteractiveNotificationHostExportedInterface {
public:
    virtual ~NCInteractiveNotificationHostExportedInterface() = default;
    virtual void serviceDidChangePreferredContentSize(const Size& size) = 0;
    virtual void serviceRequestsDismissalWithContext(const Value& context) = 0;
    virtual void serviceSetsDismissalEnabled(bool enabled) = 0;
};

// A banner's interactive content served by a notification extension: a
// remote view of the extension's controller, which learns the
// notification's context, tells its host its size and may ask to be
// dismissed or keep a tap around the banner from dismissing it. Main thread
// only.
class NCInteractiveNotificationHostViewController final : public NCContentHostViewController,
                                                          public NCInteractiveNotificationHostInterface,
                                                          public NCInteractiveNotificationHostExportedInterface {
public:
    // A service that does not adopt the interactive interface still shows,
    // as plain content.
    static void requestInteractiveNotificationControllerWithNameBundleIdentifierContextCompletion(
        const std::string& className, const std::string& bundleIdentifier, const Value& context,
        Completion<NCInteractiveNotificationHostViewController> completion) {
        _request<NCInteractiveNotificationHostViewController>(className, bundleIdentifier, context,
                                                              std::move(completion));
    }

    // --- NCInteractiveNotificationHostInterface
    void setInteractiveHostDelegate(const std::weak_ptr<NCInteractiveNotificationHostDelegate>& delegate) override {
        _delegate = delegate;
    }
    void interactiveNotificationDidAppear() override;
    void willPresentFromActionIdentifier(const std::string& identifier) override;
    void handleActionIdentifier(const std::string& identifier) override;
    void getActionContextWithCompletion(const std::function<void(const std::shared_ptr<Object>&)>& completion) override;
    bool showsKeyboard() const override;
    double preferredContentHeight() const override { return preferredContentSize().height; }
    void setMaximumHeight(double height) override { _maximumHeight = height; }
    double maximumHeight() const { return _maximumHeight; }
    NCInlayViewService inlayViewService() const override;
    bool canDisconnect() const override { return true; }
    void disconnectInteractiveHost() override { disconnect(); }

    // --- NCInteractiveNotificationHostExportedInterface
    void serviceDidChangePreferredContentSize(const Size& size) override;
    void serviceRequestsDismissalWithContext(const Value& context) override;
    void serviceSetsDismissalEnabled(bool enabled) override;

private:
    std::shared_ptr<NCInteractiveNotificationServiceInterface> _service() const {
        return serviceViewControllerProxy<NCInteractiveNotificationServiceInterface>();
    }

    std::weak_ptr<NCInteractiveNotificationHostDelegate> _delegate;
    double _maximumHeight = 0;
};
