#pragma once

#include "kestrinefoundation/KSFUserAuthenticationController.h"

// What tests change in the authentication controller.
class KSFUserAuthenticationControllerTestApi {
public:
    // What a digest made in a test costs: the tests type passcodes by the
    // hundred, where each digest of the full cost takes a good part of a
    // second. The test environment sets it before every test.
    static constexpr int kTestDigestRounds = 1000;

    // The rounds a digest made from now on takes.
    static int digestRounds() { return KSFUserAuthenticationController::_newDigestRounds(); }
    static void setDigestRounds(int rounds) { KSFUserAuthenticationController::_newDigestRounds() = rounds; }
    static void lowerDigestCostForTests() { setDigestRounds(kTestDigestRounds); }
};
