#pragma once

#include "viewservices/TKRemoteViewController.h"

#include "foundation/Object.h"
#include "foundation/UUID.h"
#include "foundation/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class TKViewServiceError;

// An application extension of the device: an installed application whose
// info dictionary names, under kExtensionViewControllerKey, the view
// controller it shows in a host. Its content is requested as a remote view
// of that controller, with input items (property-list values) the extension's
// controller reads. Main thread only.
class TKApplicationExtension final : public Object {
public:
    static constexpr std::string_view kExtensionViewControllerKey = "TKExtensionViewController";

    template <class Controller>
    using RequestHandler = std::function<void(const UUID& requestIdentifier, const std::shared_ptr<Controller>& controller,
                                              const std::shared_ptr<const TKViewServiceError>& error)>;

    // The extension installed under `identifier`; nullptr, with the reason in
    // `error` (when given), when there is none.
    static std::shared_ptr<TKApplicationExtension>
    extensionWithIdentifierError(const std::string& identifier, std::shared_ptr<const TKViewServiceError>* error);

    TKApplicationExtension(std::string identifier, std::string viewControllerClassName)
        : _identifier(std::move(identifier)), _viewControllerClassName(std::move(viewControllerClassName)) {}

    const std::string& identifier() const { return _identifier; }
    const std::string& viewControllerClassName() const { return _viewControllerClassName; }

    // A remote view of class `Controller` showing the extension's controller,
    // which gets `inputItems`; the handler runs once, on a later turn, with
    // the request's identifier.
    template <class Controller>
    UUID instantiateViewControllerWithInputItemsConnectionHandler(const Value& inputItems,
                                                                 RequestHandler<Controller> handler) const {
        const UUID requestIdentifier;
        TKRemoteViewController::_requestViewController(
            _viewControllerClassName, _identifier, [] { return std::make_shared<Controller>(); },
            [handler = std::move(handler), requestIdentifier](const std::shared_ptr<TKRemoteViewController>& controller,
                                                              const std::shared_ptr<const TKViewServiceError>& error) {
                if (handler)
                    handler(requestIdentifier, std::static_pointer_cast<Controller>(controller), error);
            },
            inputItems);
        return requestIdentifier;
    }

    // "<TKApplicationExtension: 0x...; identifier = ...>"
    std::string description() const override;

private:
    const std::string _identifier;
    const std::string _viewControllerClassName;
};
