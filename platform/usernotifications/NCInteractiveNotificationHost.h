#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "graphics/Geometry.h"

#include <functional>
#include <memory>
#include <string>

class TKViewController;

// The view service an interactive notification's content wants shown below
// the banner (its inlay); invalid when it names none.
struct NCInlayViewService {
    std::string bundleIdentifier;
    std::string viewControllerClassName;
    bool isValid() const { return !bundleIdentifier.empty() && !viewControllerClassName.empty(); }
};

// What interactive content hands a tap on its banner: the values the
// banner's action runs with.
class NCInteractiveNotificationActionContext final : public Object {
public:
    explicit NCInteractiveNotificationActionContext(Value values) : _values(std::move(values)) {}
    const Value& values() const { return _values; }

private:
    const Value _values;
};

// What the host of a banner's interactive content hears from it. Each call
// passes the content's view controller first.
class NCInteractiveNotificationHostDelegate {
public:
    virtual ~NCInteractiveNotificationHostDelegate() = default;
    virtual void hostViewControllerDidChangePreferredContentSize(TKViewController& host) = 0;
    // The content asks to be dismissed; `context` is what it passed, or none.
    virtual void hostViewControllerDidRequestDismissalWithContext(TKViewController& host, const Value& context) = 0;
    // The content allows (or forbids) a tap around the banner to dismiss it.
    virtual void hostViewControllerServiceRequestedDismissalEnabled(TKViewController& host, bool enabled) = 0;
};

// The interactive content of a pulled-down banner as the banner uses it:
// the remote content of an application's notification extension, or the
// inline text field, which takes the same place through the same calls.
// Main thread only.
class NCInteractiveNotificationHostInterface {
public:
    virtual ~NCInteractiveNotificationHostInterface() = default;

    virtual void setInteractiveHostDelegate(const std::weak_ptr<NCInteractiveNotificationHostDelegate>& delegate) = 0;
    // The content came on screen.
    virtual void interactiveNotificationDidAppear() = 0;
    // The banner opens on the action, and then hands it to the content.
    virtual void willPresentFromActionIdentifier(const std::string&) {}
    virtual void handleActionIdentifier(const std::string&) {}
    // What a tap on the banner should run with; the completion hears it (or none).
    virtual void getActionContextWithCompletion(const std::function<void(const std::shared_ptr<Object>&)>& completion) {
        completion(nullptr);
    }
    virtual bool showsKeyboard() const { return false; }
    // How far the content reaches below the banner's bottom edge.
    virtual double bottomOverhangHeight() const { return 0; }
    virtual double preferredContentHeight() const = 0;
    virtual void setMaximumHeight(double) {}
    virtual NCInlayViewService inlayViewService() const { return {}; }
    // Remote content can be let go of; the inline field has nothing to end.
    virtual bool canDisconnect() const { return false; }
    virtual void disconnectInteractiveHost() {}
};
