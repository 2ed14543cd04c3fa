/*
 * Keeps the three values it is given unchanged for the action's lifetime; the description extends
 * the base class's with the type alone, so neither title nor user info appears there.
 */
#include "welkin/TKApplicationShortcutItemAction.h"

#include <utility>

TKApplicationShortcutItemAction::TKApplicationShortcutItemAction(std::string type, std::string localizedTitle,
                                                                 Value userInfo)
    : _type(std::move(type)), _localizedTitle(std::move(localizedTitle)), _userInfo(std::move(userInfo)) {}

SWDescriptionBuilder TKApplicationShortcutItemAction::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder = WKSAction::succinctDescriptionBuilder();
    builder.appendStringWithName(_type, "type");
    return builder;
}
