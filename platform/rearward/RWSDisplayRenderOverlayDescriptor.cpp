/*
 * Describes an overlay as a value that can be written out and read back. The value form stores the
 * display by identifier, and reading it looks that identifier up among the displays given.
 * Equality, hash and description cover the same five fields, so a new field has to be added to
 * each of them and to both directions of the value form.
 */
#include "rearward/RWSDisplayRenderOverlayDescriptor.h"

#include "welkin/WKSDisplay.h"

#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWHashBuilder.h"

#include "foundation/InternalInconsistencyException.h"

#include <utility>

RWSDisplayRenderOverlayDescriptor::RWSDisplayRenderOverlayDescriptor(std::string name,
                                                                     std::shared_ptr<WKSDisplay> display)
    : _name(std::move(name)), _display(std::move(display)) {
    // Checks the member, since the parameter has been moved from and is null by now. The other
    // methods dereference the display without a test and depend on this.
    KS_PARAMETER_ASSERT(_display != nullptr);
}

Value RWSDisplayRenderOverlayDescriptor::valueForm() const {
    return Value{{"name", _name},
                 {"display", _display->identifier()},
                 {"interfaceOrientation", static_cast<int>(_interfaceOrientation)},
                 {"backlightLocked", _backlightLocked},
                 {"interstitial", _interstitial}};
}

std::optional<RWSDisplayRenderOverlayDescriptor>
RWSDisplayRenderOverlayDescriptor::withValueForm(const Value& form,
                                                 const std::vector<std::shared_ptr<WKSDisplay>>& displays) {
    const std::optional<std::string> name = form["name"].asString();
    const std::optional<std::string> displayIdentifier = form["display"].asString();
    // Only the name and the display are required. The remaining entries have fallbacks, so a form
    // without them still gives a descriptor.
    if (!name || !displayIdentifier) {
        return std::nullopt;
    }
    for (const std::shared_ptr<WKSDisplay>& display : displays) {
        if (display->identifier() != *displayIdentifier) {
            continue;
        }
        RWSDisplayRenderOverlayDescriptor descriptor(*name, display);
        const auto orientation =
            static_cast<TKInterfaceOrientation>(form["interfaceOrientation"].integerValue());
        // A number that is no valid orientation is passed over, and the descriptor keeps its
        // default of Unknown instead of being rejected.
        if (TKInterfaceOrientationIsValid(orientation)) {
            descriptor.setInterfaceOrientation(orientation);
        }
        descriptor.setBacklightLocked(form["backlightLocked"].boolValue());
        descriptor.setInterstitial(form["interstitial"].boolValue());
        return descriptor;
    }
    // Reached when no display has the identifier, which includes an empty list.
    return std::nullopt;
}

bool RWSDisplayRenderOverlayDescriptor::isEqual(const Object& other) const {
    // The cast gives null for an object of another class, which makes the result false rather than
    // an error.
    const auto* descriptor = dynamic_cast<const RWSDisplayRenderOverlayDescriptor*>(&other);
    return descriptor && _name == descriptor->_name && _display->isEqual(*descriptor->_display) &&
           _interfaceOrientation == descriptor->_interfaceOrientation &&
           _backlightLocked == descriptor->_backlightLocked && _interstitial == descriptor->_interstitial;
}

std::size_t RWSDisplayRenderOverlayDescriptor::hash() const {
    // Takes in the fields isEqual compares, because equal descriptors must have equal hashes.
    // Adding a field here that isEqual ignores would break lookups in hashed containers.
    SWHashBuilder builder;
    builder.appendString(_name);
    builder.appendObject(_display.get());
    builder.appendInteger(static_cast<std::int64_t>(_interfaceOrientation));
    builder.appendBool(_backlightLocked);
    builder.appendBool(_interstitial);
    return builder.hash();
}

std::string RWSDisplayRenderOverlayDescriptor::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_name, "name");
    builder.appendStringWithName(_display->identifier(), "display");
    builder.appendIntegerWithName(static_cast<std::int64_t>(_interfaceOrientation), "interfaceOrientation");
    builder.appendBoolWithName(_backlightLocked, "backlightLocked");
    builder.appendBoolWithName(_interstitial, "interstitial");
    return builder.build();
}
