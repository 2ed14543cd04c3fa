#include "kestrineservices/KSSCardItem.h"

#include <functional>

bool KSSCardItem::isEqual(const Object& other) const {
    const auto* item = dynamic_cast<const KSSCardItem*>(&other);
    return item && item->_identifier == _identifier && item->_title == _title && item->_body == _body &&
           item->_userInfo == _userInfo;
}

std::size_t KSSCardItem::hash() const { return std::hash<std::string>()(_identifier); }

std::string KSSCardItem::description() const { return "<KSSCardItem: " + _identifier + ">"; }

std::optional<std::string> KSSCardItem::seededEntryForKey(const char* key) const {
    const Value& entries = _userInfo[key];
    if (entries.count() == 0)
        return std::nullopt;
    const std::uint64_t seed = _userInfo[kSeedIndexKey].unsignedIntegerValue(0);
    const Value& entry = entries[seed < entries.count() ? static_cast<std::size_t>(seed) : 0];
    return entry.asString();
}
