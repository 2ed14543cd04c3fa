/*
 * Implements displays as values known by their identifier, and gives display types their names.
 * One table holds the names and also sets the upper limit of a valid type, so a type that passes
 * the check has a name to look up.
 */
#include "welkin/WKSDisplay.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWDescriptionBuilder.h"

#include <array>
#include <functional>
#include <utility>

namespace {

// Indexed by the enum's value, so the order must follow WKSDisplayType. A type added to the enum
// without a name here fails the validity check.
constexpr std::array<const char*, 7> kDisplayTypeNames = {"Main",        "External", "ProcessOwned", "Car",
                                                          "MediaOutput", "Music",    "Other"};

} // namespace

bool WKSDisplayTypeIsValid(std::int64_t type) {
    // With seven names, 0 to 6 are valid; -1 and 7 are not.
    return type >= 0 && type < static_cast<std::int64_t>(kDisplayTypeNames.size());
}

WKSDisplay::WKSDisplay(WKSDisplayType type, std::string identifier, const Rect& referenceBounds,
                       std::int32_t processIdentifier)
    : _type(type), _identifier(std::move(identifier)), _referenceBounds(referenceBounds),
      _processIdentifier(processIdentifier) {
    KS_PARAMETER_ASSERT(WKSDisplayTypeIsValid(static_cast<std::int64_t>(type)));
}

std::string WKSDisplay::nameForDisplayType(WKSDisplayType type) {
    KS_PARAMETER_ASSERT(WKSDisplayTypeIsValid(static_cast<std::int64_t>(type)));
    return kDisplayTypeNames[static_cast<std::size_t>(type)];
}

bool WKSDisplay::isEqual(const Object& other) const {
    const auto* display = dynamic_cast<const WKSDisplay*>(&other);
    // Type, bounds and process do not count, so a display whose bounds have changed still equals
    // its earlier record. The hash uses the identifier alone to match.
    return display != nullptr && display->_identifier == _identifier;
}

std::size_t WKSDisplay::hash() const {
    return std::hash<std::string>()(_identifier);
}

std::string WKSDisplay::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_identifier, "identifier");
    builder.appendStringWithName(nameForDisplayType(_type), "type");
    builder.appendRectWithName(_referenceBounds, "referenceBounds");
    return builder.build();
}
