#pragma once

#include "toolkit/TKViewController.h"

#include "foundation/Value.h"

#include <memory>
#include <string>

// The view controller a view service serves to a host: it lives in a window
// of the service's own (below every window the host shows, seen only through
// the host's remote view), and it reaches the host through the object the
// host exports. A service subclasses it and adopts its service interface;
// the host's proxy calls reach it directly. Main thread only.
class TKServiceViewController : public TKViewController {
public:
    // The host's exported object (its remote view controller) as the
    // interface the service expects; nullptr once the connection is gone or
    // when the host does not adopt the interface.
    template <class Interface> std::shared_ptr<Interface> _hostProxy() const {
        return std::dynamic_pointer_cast<Interface>(_hostObject.lock());
    }
    bool _isConnectedToHost() const { return !_hostObject.expired(); }
    // What the host handed an application extension's controller to show
    // (property-list values); nothing for a plain view service.
    const Value& _extensionInputItems() const { return _extensionInputItemsValue; }

protected:
    // The host let go of this controller (a disconnect or the host's end).
    virtual void _hostDidDisconnect() {}

private:
    friend class TKRemoteViewController;
    friend class _TKViewServiceConnection;

    std::weak_ptr<Object> _hostObject;
    Value _extensionInputItemsValue;
};
