#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

class KSApplication;
class KSProxyRemoteView;

// What the registry keeps for one identifier: the proxy view, the render
// context the application registered (0: its main scene) and the
// application (none while a sheet waits for a registration).
class KSRemoteViewInfo final : public Object {
public:
    std::shared_ptr<KSProxyRemoteView> proxyRemoteView;
    std::uint32_t contextID = 0;
    std::shared_ptr<KSApplication> application;
};

// The shell-wide registry of the views that system applications register
// to be shown as sheets. Each identifier has one record and one proxy view.
// A proxy view no sheet shows waits, hidden, in a holding area (the home
// window); a sheet claims it while it shows and gives it back afterwards, so
// a later sheet for the identifier gets the same view. Main thread only.
class KSRemoteViewsController final : public Object {
public:
    static std::shared_ptr<KSRemoteViewsController> create();
    KSRemoteViewsController() = default;

    // The application registers its context under `identifier`: a sheet
    // that shows the identifier shows the new context at once; otherwise a
    // new proxy view of `size` waits in the holding area (in place of an
    // earlier one for the identifier).
    void registerRemoteContextIDForIdentifierOpaqueSizeApplication(
        std::uint32_t contextID, const std::string& identifier, bool opaque, const Size& size,
        const std::shared_ptr<KSApplication>& application);
    // Only the application that registered (the same executable) can
    // unregister: a sheet that shows the identifier keeps its last content;
    // a waiting view and its record go.
    void unregisterRemoteIdentifierApplication(const std::optional<std::string>& identifier,
                                               const std::shared_ptr<KSApplication>& application);
    // The view of `identifier` for a sheet, shown (empty until the
    // application registers). Asked again while a sheet holds it: an error
    // is logged and a view that shows nothing is handed out.
    std::shared_ptr<KSProxyRemoteView> proxyRemoteViewForIdentifier(const std::string& identifier);
    // A sheet gives the view back: it waits in the holding area again.
    void unregisterProxyRemoteView(const std::shared_ptr<KSProxyRemoteView>& view);
    // The application's sheets went: the views they held show nothing.
    void unregisterRemoteViewsForApplication(const std::shared_ptr<KSApplication>& application);

    // Records whose view a sheet holds, and records whose view waits.
    const std::map<std::string, std::shared_ptr<KSRemoteViewInfo>>& registeredRemoteViewInfos() const {
        return _registeredRemoteViewInfos;
    }
    const std::map<std::string, std::shared_ptr<KSRemoteViewInfo>>& unregisteredRemoteViewInfos() const {
        return _unregisteredRemoteViewInfos;
    }

private:
    std::shared_ptr<KSProxyRemoteView> _newProxyRemoteViewForIdentifier(const std::string& identifier);
    void _sequesterProxyRemoteView(const std::shared_ptr<KSProxyRemoteView>& view);

    std::map<std::string, std::shared_ptr<KSRemoteViewInfo>> _registeredRemoteViewInfos;
    std::map<std::string, std::shared_ptr<KSRemoteViewInfo>> _unregisteredRemoteViewInfos;
};
