#include "kestrineservices/KSSRelaunchAction.h"

#include "welkin/WKSOpenURLAction.h"

std::shared_ptr<KSSRelaunchAction> KSSRelaunchAction::actionWithDictionary(const Value& dictionary) {
    const std::optional<std::string> reason = dictionary[kReasonKey].asString();
    const Value& options = dictionary[kOptionsKey];
    const std::optional<std::int64_t> bits = options.isNull() ? std::optional<std::int64_t>(0) : options.asInteger();
    if (!reason || !bits || *bits < 0) {
        return nullptr;
    }
    return std::make_shared<KSSRelaunchAction>(*reason, static_cast<std::uint64_t>(*bits),
                                               dictionary[kTargetURLKey].asString());
}

SWDescriptionBuilder KSSRelaunchAction::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder = WKSAction::succinctDescriptionBuilder();
    builder.appendStringWithName(_reason, "reason");
    builder.appendUnsignedIntegerWithName(_options, "options");
    if (_targetURL) {
        builder.appendStringWithName(WKSRedactedURLDescription(*_targetURL), "targetURL");
    }
    return builder;
}
