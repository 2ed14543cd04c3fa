#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One contact card's names.
struct KTHContact {
    std::string givenName;
    std::string familyName;
    std::string nickname;
};

// A card's name in a style of the formatter.
class KTHContactFormatter final {
public:
    // The name the owner goes by: the nickname, else the given name, else the family name.
    static constexpr std::int64_t kStyleShortName = 1000;

    // The names a style reads; a card fetched with fewer cannot be formatted in it.
    static std::vector<std::string> descriptorForRequiredKeysForStyle(std::int64_t style);
    // Empty when the card has none of the style's names, or the style is unknown.
    static std::string stringFromContactStyle(const KTHContact& contact, std::int64_t style);
};

// The contacts of the device, as the shell's process sees them: only the
// owner's own card is kept. Main thread only; a registry singleton.
class KTHContactStore final : public Object {
public:
    static std::shared_ptr<KTHContactStore> sharedInstance();

    // The owner's card with the given names fetched, or none when there is no card.
    std::shared_ptr<const KTHContact> meContactWithKeysToFetch(const std::vector<std::string>& keys) const;
    // Simulation: the owner's card, none to remove it.
    void setMeContact(std::shared_ptr<const KTHContact> contact) { _me = std::move(contact); }

private:
    std::shared_ptr<const KTHContact> _me;
};
