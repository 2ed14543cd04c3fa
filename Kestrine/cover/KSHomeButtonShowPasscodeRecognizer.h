#pragma once

#include <memory>

class KSHomeButtonShowPasscodeRecognizer;

// Hears how a home-button press on the lock screen ends.
class KSHomeButtonShowPasscodeRecognizerDelegate {
public:
    virtual ~KSHomeButtonShowPasscodeRecognizerDelegate() = default;

    virtual void homeButtonShowPasscodeRecognizerRequestsPasscodeUIToBeShown(KSHomeButtonShowPasscodeRecognizer&) = 0;
    virtual void homeButtonShowPasscodeRecognizerDidFailToRecognize(KSHomeButtonShowPasscodeRecognizer&) = 0;
};

// Decides for one home-button press whether the passcode is to be shown.
class KSHomeButtonShowPasscodeRecognizer {
public:
    virtual ~KSHomeButtonShowPasscodeRecognizer() = default;

    virtual std::shared_ptr<KSHomeButtonShowPasscodeRecognizerDelegate> delegate() const = 0;
    virtual void setDelegate(const std::shared_ptr<KSHomeButtonShowPasscodeRecognizerDelegate>& delegate) = 0;
};
