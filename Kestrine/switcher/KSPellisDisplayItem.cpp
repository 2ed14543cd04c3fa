#include "switcher/KSPellisDisplayItem.h"

#include <functional>

bool KSPellisDisplayItem::isEqual(const Object& other) const {
    const auto* item = dynamic_cast<const KSPellisDisplayItem*>(&other);
    return item && item->uniqueStringRepresentation() == uniqueStringRepresentation() &&
           ObjectsEqual(item->_appSuggestion.get(), _appSuggestion.get());
}

std::size_t KSPellisDisplayItem::hash() const {
    // A suggestion's own hash is its identity, while equal suggestions are
    // those with the same identifiers: hash those, so equal items hash alike.
    const std::size_t suggestionHash =
        _appSuggestion ? std::hash<std::string>{}(_appSuggestion->uniqueIdentifier() + "-" +
                                                  _appSuggestion->bundleIdentifier())
                       : 0;
    return std::hash<std::string>{}(uniqueStringRepresentation()) ^ suggestionHash;
}
