#include "core/KSStartupTransitionContext.h"

#include "workspace/KSRebootContext.h"
#include "workspace/KSRestartTransitionRequest.h"

#include "kestrineservices/KSLoggingSubsystem.h"
#include "rearward/RWSDisplayRenderOverlay.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "welkin/WKDisplayManager.h"

namespace {

constexpr std::string_view kReasonKey = "__reason";
constexpr std::string_view kAppLaunchURLKey = "__appLaunchURL";
constexpr std::string_view kFromAppBundleIDKey = "__fromAppBundleID";
constexpr std::string_view kFromLockedKey = "__fromLocked";

std::optional<std::string> nonEmptyString(const Value& value) {
    auto string = value.asString();
    if (string && string->empty()) {
        return std::nullopt;
    }
    return string;
}

bool sameOverlay(const std::shared_ptr<RWSDisplayRenderOverlay>& a,
                 const std::shared_ptr<RWSDisplayRenderOverlay>& b) {
    return a == b || (a && b && a->isEqual(*b));
}

} // namespace

std::shared_ptr<KSStartupTransitionContext>
KSStartupTransitionContext::withRepresentation(const Value& representation, bool userIsLoginUser) {
    auto context = std::make_shared<KSStartupTransitionContext>();
    context->_userIsLoginUser = userIsLoginUser;
    context->_reallyInitFromRepresentation(representation);
    return context;
}

std::shared_ptr<KSStartupTransitionContext>
KSStartupTransitionContext::withRestartRequestFromLockedFromApplication(
    const KSRestartTransitionRequest& request, bool fromLocked,
    std::optional<std::string> fromApplicationBundleID) {
    auto context = std::make_shared<KSStartupTransitionContext>();
    context->_reason = request.reason();
    context->_applicationLaunchURL = request.applicationLaunchURL();
    context->_fromLocked = fromLocked;
    context->_fromApplicationBundleID = std::move(fromApplicationBundleID);
    // The scene host does not boot dark yet, so a restart never carries a dark boot over.
    return context;
}

std::shared_ptr<KSStartupTransitionContext>
KSStartupTransitionContext::withRebootContext(const KSRebootContext& reboot) {
    auto context = std::make_shared<KSStartupTransitionContext>();
    context->_reason = reboot.reason();
    context->_dark = reboot.isDark();
    return context;
}

void KSStartupTransitionContext::_reallyInitFromRepresentation(const Value& representation) {
    const Value& stored = representation.isDictionary() ? representation : Value::null();
    _reason = nonEmptyString(stored[kReasonKey]);
    _fromLocked = stored[kFromLockedKey].isNumber() || stored[kFromLockedKey].isBoolean()
                      ? stored[kFromLockedKey].boolValue()
                      : false;
    _applicationLaunchURL = nonEmptyString(stored[kAppLaunchURLKey]);
    _fromApplicationBundleID = nonEmptyString(stored[kFromAppBundleIDKey]);
    _dark = false;
    _parseOverlayInfo();
}

void KSStartupTransitionContext::_parseOverlayInfo() {
    _userSwitchOverlayMismatch = false;
    const auto displays = WKDisplayManager::sharedInstanceIfExists();
    _overlay =
        displays ? RWSDisplayRenderOverlay::existingOverlayForDisplay(displays->mainDisplay()) : nullptr;
    const bool loginOverlay = _overlay && _overlay->name() == "login";
    const bool logoutOverlay = _overlay && _overlay->name() == "logout";
    if (loginOverlay && _userIsLoginUser) {
        KSLogCommon().info("Overlay user switch mismatch due to being inside a login session and booting "
                           "with the login overlay.");
        _userSwitchOverlayMismatch = true;
        _login = false;
        _logout = logoutOverlay;
        return;
    }
    _login = loginOverlay;
    if (logoutOverlay && !_userIsLoginUser) {
        KSLogCommon().info("Overlay user switch mismatch due to being inside a user session and booting with "
                           "the logout overlay.");
        _userSwitchOverlayMismatch = true;
        _logout = false;
    } else {
        _logout = logoutOverlay;
    }
}

Value KSStartupTransitionContext::representation() const {
    Value representation{{std::string(kFromLockedKey), _fromLocked}};
    if (_reason) {
        representation.set(std::string(kReasonKey), *_reason);
    }
    if (_applicationLaunchURL) {
        representation.set(std::string(kAppLaunchURLKey), *_applicationLaunchURL);
    }
    if (_fromApplicationBundleID) {
        representation.set(std::string(kFromAppBundleIDKey), *_fromApplicationBundleID);
    }
    return representation;
}

bool KSStartupTransitionContext::isEqual(const Object& other) const {
    const auto* context = dynamic_cast<const KSStartupTransitionContext*>(&other);
    return context && _login == context->_login && _logout == context->_logout && _dark == context->_dark &&
           _fromLocked == context->_fromLocked && sameOverlay(_overlay, context->_overlay) &&
           _applicationLaunchURL == context->_applicationLaunchURL &&
           _fromApplicationBundleID == context->_fromApplicationBundleID && _reason == context->_reason;
}

std::string KSStartupTransitionContext::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendObjectWithName(_reason ? Value(*_reason) : Value(), "restartReason");
    if (_applicationLaunchURL) {
        builder.appendStringWithName(*_applicationLaunchURL, "applicationLaunchURL");
    }
    if (_fromApplicationBundleID) {
        builder.appendStringWithName(*_fromApplicationBundleID, "fromApplication");
    }
    builder.appendBoolWithName(_fromLocked, "fromLocked");
    builder.appendBoolWithName(_dark, "fromDarkBoot");
    builder.appendBoolWithName(_login, "isLogin");
    builder.appendBoolWithName(_logout, "isLogout");
    builder.appendBoolWithName(_userIsLoginUser, "user");
    if (_overlay) {
        builder.appendBodySectionWithNameMultilinePrefixBlock(
            {}, {}, [&] { builder.appendObjectWithName(_overlay, "overlay"); });
    }
    return builder.build();
}
