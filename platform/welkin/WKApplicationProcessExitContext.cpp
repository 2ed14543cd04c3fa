/*
 * Gives the record of how an application process ended its text form, its equality and its hash.
 * Equality and hash both read exactly the termination reason and the exit-reason bits, so records
 * that compare equal also hash alike; a field added to one must be added to the other. The
 * description writes the same two values as words.
 */
#include "welkin/WKApplicationProcessExitContext.h"

#include "welkin/WKProcessDescriptions.h"

#include "sillwork/SWEqualsBuilder.h"
#include "sillwork/SWHashBuilder.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

std::string WKApplicationProcessExitReasonDescription(std::uint32_t exitReason) {
    static constexpr std::array<std::pair<std::uint32_t, std::string_view>, 4> kNames{{
        {WKApplicationProcessExitReasonVoluntary, "voluntary"},
        {WKApplicationProcessExitReasonCrash, "crash"},
        {WKApplicationProcessExitReasonMemory, "memory"},
        {WKApplicationProcessExitReasonKilled, "killed"},
    }};
    if (exitReason == 0) {
        return "none";
    }
    // Each bit found in the table is cleared from the remainder, and what is left is written last
    // as one hex number. 10 gives "crash|memory"; 34 gives "crash|0x20". The table's order sets
    // the order of the names.
    std::string text;
    std::uint32_t unnamed = exitReason;
    for (const auto& [bit, name] : kNames) {
        if ((exitReason & bit) != 0) {
            text += (text.empty() ? "" : "|") + std::string(name);
            unnamed &= ~bit;
        }
    }
    if (unnamed != 0) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%x", unnamed);
        text += (text.empty() ? "" : "|") + std::string(hex);
    }
    return text;
}

// UserQuit and LaunchFailed share the value 1, so a failed launch equals a user's quit with the
// same bits.
bool WKApplicationProcessExitContext::isEqual(const Object& other) const {
    return SWEqualsBuilder<WKApplicationProcessExitContext>(other)
        .appendObjectCounterpart(_terminationReason, &WKApplicationProcessExitContext::terminationReason)
        .appendUnsignedIntegerCounterpart(_exitReason, &WKApplicationProcessExitContext::exitReason)
        .isEqual();
}

std::size_t WKApplicationProcessExitContext::hash() const {
    return SWHashBuilder()
        .appendInteger(static_cast<int>(_terminationReason))
        .appendUnsignedInteger(_exitReason)
        .hash();
}

SWDescriptionBuilder WKApplicationProcessExitContext::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(WKSApplicationTerminationReasonDescription(_terminationReason),
                                 "terminationReason");
    builder.appendStringWithName(WKApplicationProcessExitReasonDescription(_exitReason), "exitReason");
    return builder;
}
