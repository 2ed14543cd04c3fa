/*
 * Reads three values from the messages application's domain. The binding step joins each property
 * name to one of the key constants and a default, and the getters then look values up by property
 * name. There are no setters, so this class leaves the writing to others.
 */
#include "base/KSExternalSMSDefaults.h"

namespace {

// The messages application's domain and the keys it stores these values under.
constexpr const char* kMessagesBundleIdentifier = "com.orvane.messages";
// These constants are used in the bindings alone; the getters do not mention them, so a key can
// change without touching a getter.
constexpr const char* kUnreadConversationCountKey = "UnreadConversationCount";
constexpr const char* kComposingNewMessageKey = "ComposingNewMessage";
constexpr const char* kSuspendedGroupIdentifierKey = "SuspendedGroupIdentifier";

} // namespace

KSExternalSMSDefaults::KSExternalSMSDefaults() : SWAbstractDefaultDomain(kMessagesBundleIdentifier) {}

void KSExternalSMSDefaults::_bindAndRegisterDefaults() {
    // An absent count reads as 0, the same as a stored count of no unread conversations.
    bindPropertyWithDefaultKeyToDefaultValueOptions("unreadConversationCount", kUnreadConversationCountKey, 0,
                                                    SWDefaultBindingOptionRegisterDefault);
    bindPropertyWithDefaultKeyToDefaultValueOptions("composingNewMessage", kComposingNewMessageKey, false,
                                                    SWDefaultBindingOptionRegisterDefault);
    // The property is shortened to "suspendedGroupId" while the key spells out
    // "SuspendedGroupIdentifier".
    bindPropertyWithDefaultKeyToDefaultValueOptions("suspendedGroupId", kSuspendedGroupIdentifierKey, nullptr,
                                                    SWDefaultBindingOptionRegisterDefault);
}

std::uint64_t KSExternalSMSDefaults::unreadConversationCount() const {
    return unsignedIntegerForProperty("unreadConversationCount");
}

// The property is bound without the "is" of the method's name, and has to be asked for that way.
bool KSExternalSMSDefaults::isComposingNewMessage() const {
    return boolForProperty("composingNewMessage");
}

std::optional<std::string> KSExternalSMSDefaults::suspendedGroupId() const {
    return stringForProperty("suspendedGroupId");
}
