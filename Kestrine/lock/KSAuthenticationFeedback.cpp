#include "lock/KSAuthenticationFeedback.h"

#include "sillwork/SWDescriptionBuilder.h"

std::shared_ptr<const KSAuthenticationFeedback> KSAuthenticationFeedback::forSuccess() {
    return std::make_shared<const KSAuthenticationFeedback>(Success, true, false, false);
}

std::shared_ptr<const KSAuthenticationFeedback> KSAuthenticationFeedback::forFailureShowingPasscode(
    bool showPasscode) {
    return std::make_shared<const KSAuthenticationFeedback>(Failure, true, showPasscode, true);
}

std::shared_ptr<const KSAuthenticationFeedback> KSAuthenticationFeedback::forFailureWithFailureSettings(
    const FailureSettings& settings) {
    return std::make_shared<const KSAuthenticationFeedback>(Failure, settings.vibrate, settings.showPasscode,
                                                            settings.jiggleLock);
}

KSAuthenticationFeedback::KSAuthenticationFeedback(std::uint64_t result, bool vibrate, bool showPasscode,
                                                   bool jiggleLock)
    : _result(result), _vibrate(vibrate), _showPasscode(showPasscode), _jiggleLock(jiggleLock) {}

std::string KSAuthenticationFeedback::description() const {
    SWDescriptionBuilder builder(this);
    if (_result == Success || _result == Failure) {
        builder.appendStringWithName(_result == Success ? "Success" : "Failure", "result");
    }
    builder.appendBoolWithName(_showPasscode, "showPasscode");
    builder.appendBoolWithName(hintFailureText(), "hintFailureText");
    builder.appendBoolWithName(_vibrate, "vibrates");
    builder.appendBoolWithName(_jiggleLock, "jiggleLock");
    return builder.build();
}

bool KSAuthenticationFeedback::isEqual(const Object& other) const {
    const auto* feedback = dynamic_cast<const KSAuthenticationFeedback*>(&other);
    return feedback && feedback->_result == _result && feedback->_jiggleLock == _jiggleLock &&
           feedback->_vibrate == _vibrate && feedback->_showPasscode == _showPasscode;
}

std::size_t KSAuthenticationFeedback::hash() const {
    std::size_t bits = 0;
    if (_showPasscode) {
        bits |= 0x1;
    }
    if (_jiggleLock) {
        bits |= 0x4;
    }
    if (_vibrate) {
        bits |= 0x8;
    }
    if (_result == Success) {
        bits |= 0x20;
    } else if (_result == Failure) {
        bits |= 0x10;
    }
    return bits;
}
