/*
 * Holds the request's checks, its text form and the two setters that depend on each other. The
 * persistent snapshot and the custom overlay are never both set: choosing one clears the other, so
 * the later choice wins.
 */
#include "workspace/KSRestartTransitionRequest.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "foundation/InternalInconsistencyException.h"

std::optional<std::string> KSRestartTypeDescription(KSRestartType type) {
    switch (type) {
    case KSRestartType::Default:
        return "Default";
    case KSRestartType::RenderServer:
        return "RenderServer";
    case KSRestartType::UserSwitch:
        return "UserSwitch";
    case KSRestartType::Obliteration:
        return "Obliteration";
    }
    // Reached by a number cast to the type that matches no enumerator; `description` then prints
    // "(unknown)".
    return std::nullopt;
}

KSRestartTransitionRequest::KSRestartTransitionRequest(std::string requester, std::string reason)
    : _requester(std::move(requester)), _reason(std::move(reason)) {
    // The members are checked, not the parameters, which have been moved from by now.
    KS_PARAMETER_ASSERT(!_requester.empty() && "requester");
    KS_PARAMETER_ASSERT(!_reason.empty() && "reason");
}

void KSRestartTransitionRequest::setWantsPersistentSnapshot(bool wantsPersistentSnapshot) {
    // Only the change from off to on drops the overlay; turning the snapshot off leaves it alone.
    if (wantsPersistentSnapshot && !_wantsPersistentSnapshot) {
        _customOverlayDescriptor.reset();
    }
    _wantsPersistentSnapshot = wantsPersistentSnapshot;
}

void KSRestartTransitionRequest::setCustomOverlayDescriptor(
    std::optional<RWSDisplayRenderOverlayDescriptor> descriptor) {
    // `isEqual` runs only when both sides hold a descriptor. Passing none while none is set counts
    // as the same, so a wanted snapshot survives it.
    const bool same = descriptor.has_value() == _customOverlayDescriptor.has_value() &&
                      (!descriptor || descriptor->isEqual(*_customOverlayDescriptor));
    if (!same) {
        _wantsPersistentSnapshot = false;
    }
    _customOverlayDescriptor = std::move(descriptor);
}

std::string KSRestartTransitionRequest::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_requester, "requester");
    builder.appendStringWithName(_reason, "reason");
    builder.appendObjectWithName(Value(KSRestartTypeDescription(_restartType).value_or("(unknown)")),
                                 "restartType");
    builder.appendDoubleWithName(_delay, "delay");
    builder.appendBoolWithName(_wantsPersistentSnapshot, "wantsPersistentSnapshot");
    // The two optional values are left out of the text when unset.
    if (_applicationLaunchURL) {
        builder.appendStringWithName(*_applicationLaunchURL, "applicationLaunchURL");
    }
    if (_customOverlayDescriptor) {
        builder.appendObjectWithName(&*_customOverlayDescriptor, "customOverlayLDescriptor");
    }
    return builder.build();
}
