/*
 * Builds display items from a type and an identifier, joined at construction into one string that
 * both equality and hashing rely on. The factories go through the same constructor, so its check
 * for empty parts covers them too, and the two predicates recognise the fixed items by the same
 * pairs the factories use.
 */
#include "scenes/KSDisplayItem.h"

#include "scenes/KSLayoutElementIdentifiers.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "foundation/Value.h"
#include "welkin/WKSystemApp.h"

#include <functional>
#include <typeinfo>

namespace {

// Hands its first argument back so the check can sit inside a constructor's initialiser list. The
// reference may be to a temporary, which lives only to the end of the full expression, so the
// caller must copy the result at once.
const std::string& checked(const std::string& field, std::string_view type,
                           std::string_view displayIdentifier) {
    if (type.empty() || displayIdentifier.empty()) {
        RaiseInternalInconsistency(LogFormat::format("Must have type & identifier %@, %@",
                                                     {std::string(type), std::string(displayIdentifier)}));
    }
    return field;
}

} // namespace

std::shared_ptr<KSDisplayItem>
KSDisplayItem::displayItemWithTypeDisplayIdentifier(std::string_view type,
                                                    std::string_view displayIdentifier) {
    return std::make_shared<KSDisplayItem>(type, displayIdentifier);
}

std::shared_ptr<KSDisplayItem> KSDisplayItem::homeScreenDisplayItem() {
    return displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeHomeScreen, WKSystemAppBundleID());
}

std::shared_ptr<KSDisplayItem> KSDisplayItem::sideSwitcherDisplayItem() {
    return displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeSideSwitcher,
                                                KSSideSwitcherLayoutIdentifier);
}

// Members are initialised in the order the class declares them, so the type and identifier must be
// declared before the joined string that reads them. Type "A" and identifier "b" give "A-b".
KSDisplayItem::KSDisplayItem(std::string_view type, std::string_view displayIdentifier)
    : _type(type), _displayIdentifier(displayIdentifier),
      _uniqueStringRepresentation(checked(_type + "-" + _displayIdentifier, type, displayIdentifier)) {}

bool KSDisplayItem::isHomeScreenDisplayItem() const {
    // Both parts must match; the type alone isn't enough.
    return _type == KSDisplayItemTypeHomeScreen && _displayIdentifier == WKSystemAppBundleID();
}

bool KSDisplayItem::isSideSwitcherDisplayItem() const {
    return _type == KSDisplayItemTypeSideSwitcher && _displayIdentifier == KSSideSwitcherLayoutIdentifier;
}

bool KSDisplayItem::isEqual(const Object& other) const {
    if (&other == this) {
        return true;
    }
    const auto* item = dynamic_cast<const KSDisplayItem*>(&other);
    // Demanding the same dynamic type keeps equality symmetric if a subclass is compared with a
    // plain item.
    return item && typeid(*item) == typeid(*this) &&
           item->_uniqueStringRepresentation == _uniqueStringRepresentation;
}

std::size_t KSDisplayItem::hash() const {
    // Hashes the very string isEqual compares, so equal items have equal hashes; change the two
    // together.
    return std::hash<std::string>()(_uniqueStringRepresentation);
}

std::string KSDisplayItem::description() const {
    Value::Dictionary fields;
    fields["Type"] = Value(_type);
    fields["Display Identifier"] = Value(_displayIdentifier);
    return Object::description() + " " + Value(std::move(fields)).description();
}
