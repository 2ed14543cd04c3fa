/*
 * Drives the simulated call centre from one command whose ACTION picks the branch: incoming makes
 * a call ring, answer makes the ringing call active, and the remaining action ends the displayed
 * call. The arguments are checked before the call centre is touched, and every path gives one
 * reply and returns.
 */
#include "commands/TelephonyCommands.h"

#include "ControlInvocation.h"

#include "base/KSShellServices.h"
#include "telephony/KSInCallAlertManager.h"

#include "telephony/RadlCallCenter.h"

#include "foundation/LogFormat.h"

#include <algorithm>
#include <string>

namespace {

// Digits, with the marks people write numbers with.
bool isCallableNumber(const std::string& number) {
    // The empty text needs its own test, because all_of holds for an empty range. "+1-555" passes,
    // while "555 1234" fails on its space.
    return !number.empty() && number.size() <= TelephonyCommands::kLongestNumber &&
           std::ranges::all_of(number, [](char c) {
               return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '*' || c == '#';
           });
}

} // namespace

std::vector<ControlCommandTable::Entry> TelephonyCommands::entries() {
    return {{"call", &call}};
}

void TelephonyCommands::call(const std::shared_ptr<ControlInvocation>& invocation) {
    const ControlArguments& arguments = invocation->arguments();
    const std::string action = arguments.text("ACTION");
    const bool needsNumber = action == "incoming";
    // One comparison catches both mistakes: incoming without a NUMBER, and answer or end with one.
    // The catalog can only mark NUMBER optional, since the need for it depends on ACTION.
    if (needsNumber != arguments.has("NUMBER")) {
        invocation->failUsage(needsNumber ? "call incoming needs the NUMBER the call comes from"
                                          : "call " + action + " takes no NUMBER");
        return;
    }
    const std::shared_ptr<RadlCallCenter> calls = RadlCallCenter::sharedInstance();
    if (action == "incoming") {
        const std::string number = arguments.text("NUMBER");
        if (!isCallableNumber(number)) {
            invocation->failUsage(LogFormat::format(
                "NUMBER is digits, +, -, * and # (at most %d), not \"%@\"",
                {static_cast<int>(kLongestNumber), number}));
            return;
        }
        // The call has to be on the call centre before the alert is asked for, as the alert is for
        // a ringing call.
        calls->receiveCall(number);
        KSShellServices::current().telephony().inCallAlertManager()->reactivateAlert();
        invocation->succeed("call from " + number + " ringing");
        return;
    }
    if (action == "answer") {
        const std::shared_ptr<RadlCall> ringing = calls->callWithStatus(RadlCallStatus::Ringing);
        if (!ringing) {
            invocation->fail("no call is ringing");
            return;
        }
        calls->setCallStatus(ringing, RadlCallStatus::Active);
        invocation->succeed("call with " + ringing->destination + " active");
        return;
    }
    // Only "end" gets this far, since the catalog takes no ACTION but incoming, answer and end.
    const std::shared_ptr<RadlCall> current = calls->displayedCall();
    if (!current) {
        invocation->fail("there is no call");
        return;
    }
    // The in-call service takes its alert down once no call is left.
    calls->disconnectCall(current);
    // The shared pointer keeps the call alive after it is disconnected, so its destination can
    // still be read.
    invocation->succeed("call with " + current->destination + " ended");
}
