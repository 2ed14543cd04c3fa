/*
 * Resolves a bundle identifier to an extension by searching the hosted device's installed
 * applications for one whose info dictionary names a view controller class.
 */
#include "viewservices/TKApplicationExtension.h"

#include "viewservices/TKViewServiceError.h"
#include "welkin/WKHostedDevice.h"

#include <fmt/format.h>

std::shared_ptr<TKApplicationExtension>
TKApplicationExtension::extensionWithIdentifierError(const std::string& identifier,
                                                     std::shared_ptr<const TKViewServiceError>* error) {
    const auto installed = WKHostedDevice::current()->applications();
    const ApplicationProfile* application = installed->applicationWithBundleIdentifier(identifier);
    // An application that is not installed yields a null value here, so it takes the same failure
    // path as one whose key is absent, empty or not a string.
    const Value className = application ? application->infoDictionary[kExtensionViewControllerKey] : Value();
    if (className.isString() && !className.stringValue().empty())
        return std::make_shared<TKApplicationExtension>(identifier, className.stringValue());
    // The caller's error is written on failure alone; after a success it keeps its earlier value.
    if (error) {
        *error = std::make_shared<TKViewServiceError>(std::string(TKViewServiceError::kErrorDomain),
                                                      TKViewServiceError::ServiceNotFound,
                                                      fmt::format("no extension {}", identifier));
    }
    return nullptr;
}

std::string TKApplicationExtension::description() const {
    return fmt::format("<TKApplicationExtension: {}; identifier = {}>", static_cast<const void*>(this), _identifier);
}
