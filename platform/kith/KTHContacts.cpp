/*
 * Keeps the owner's contact card and turns a card into one display name. The two halves meet in
 * the key names: a caller asks the formatter which keys a style reads, fetches the owner's card
 * with them, then hands that card back for formatting. An unknown style yields no keys and an
 * empty string.
 */
#include "kith/KTHContacts.h"

#include "foundation/SingletonRegistry.h"

#include <algorithm>

namespace {

constexpr const char* kGivenNameKey = "givenName";
constexpr const char* kFamilyNameKey = "familyName";
constexpr const char* kNicknameKey = "nickname";

bool has(const std::vector<std::string>& keys, const char* key) {
    return std::ranges::find(keys, key) != keys.end();
}

} // namespace

std::vector<std::string> KTHContactFormatter::descriptorForRequiredKeysForStyle(std::int64_t style) {
    if (style == kStyleShortName)
        return {kNicknameKey, kGivenNameKey, kFamilyNameKey};
    return {};
}

std::string KTHContactFormatter::stringFromContactStyle(const KTHContact& contact, std::int64_t style) {
    if (style != kStyleShortName)
        return {};
    for (const std::string* name : {&contact.nickname, &contact.givenName, &contact.familyName}) {
        if (!name->empty())
            return *name;
    }
    return {};
}

std::shared_ptr<KTHContactStore> KTHContactStore::sharedInstance() {
    return SharedInstance<KTHContactStore>::get([] { return std::make_shared<KTHContactStore>(); });
}

std::shared_ptr<const KTHContact> KTHContactStore::meContactWithKeysToFetch(const std::vector<std::string>& keys) const {
    if (!_me)
        return nullptr;
    // Only the names asked for come back.
    auto fetched = std::make_shared<KTHContact>();
    // A name whose key was not asked for stays empty, and the formatter then passes over it as if
    // the card had none.
    if (has(keys, kGivenNameKey))
        fetched->givenName = _me->givenName;
    if (has(keys, kFamilyNameKey))
        fetched->familyName = _me->familyName;
    if (has(keys, kNicknameKey))
        fetched->nickname = _me->nickname;
    return fetched;
}
