#pragma once

#include "welkin/WKSAction.h"

#include "foundation/Value.h"

#include <string>

// Tells an application coming to the front which of its quick actions the
// user chose on its home-screen icon: the item's type, its title and the
// user info it was declared or published with. Expects no answer.
class TKApplicationShortcutItemAction final : public WKSAction {
public:
    TKApplicationShortcutItemAction(std::string type, std::string localizedTitle, Value userInfo);

    const std::string& type() const { return _type; }
    const std::string& localizedTitle() const { return _localizedTitle; }
    const Value& userInfo() const { return _userInfo; }

    SWDescriptionBuilder succinctDescriptionBuilder() const override;

private:
    const std::string _type;
    const std::string _localizedTitle;
    const Value _userInfo;
};
