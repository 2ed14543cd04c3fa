/*
 * Holds the launch settings of a process as a value that can be copied, compared, hashed and
 * described. The two setters defined here replace unusable input with a default, so the methods
 * after them use the fields without checking again. Equality and hash go through the same nine
 * fields, and the full description extends the succinct one.
 */
#include "welkin/WKProcessExecutionContext.h"

#include "welkin/WKMutableProcessExecutionContext.h"

#include "sillwork/SWEqualsBuilder.h"
#include "sillwork/SWHashBuilder.h"

#include <cmath>

void WKProcessExecutionContext::setEnvironment(Value environment) {
    // The condition is evaluated before the move, so the type test sees the intact value. With the
    // fallback, _environment stays a dictionary, which is how the full description reads it.
    _environment = environment.isDictionary() ? std::move(environment) : Value(Value::Dictionary());
}

void WKProcessExecutionContext::setWatchdogScaleFactor(double watchdogScaleFactor) {
    // The comparison alone turns away 0, negative numbers and NaN, but infinity would pass it,
    // hence isfinite. So 2.5 is kept, while 0, -3 and infinity become 1.0.
    _watchdogScaleFactor =
        std::isfinite(watchdogScaleFactor) && watchdogScaleFactor > 0 ? watchdogScaleFactor : 1.0;
}

std::shared_ptr<const WKProcessExecutionContext> WKProcessExecutionContext::copy() const {
    // Called on a mutable context, this copies the base part into a new immutable object, so later
    // setter calls on the source do not show in the copy.
    return std::make_shared<const WKProcessExecutionContext>(*this);
}

std::shared_ptr<WKMutableProcessExecutionContext> WKProcessExecutionContext::mutableCopy() const {
    return std::make_shared<WKMutableProcessExecutionContext>(*this);
}

bool WKProcessExecutionContext::isEqual(const Object& other) const {
    using Context = WKProcessExecutionContext;
    // Each field is paired with the getter that reads it from the other object. A new field that
    // matters for equality needs a line here and should get one in hash().
    return SWEqualsBuilder<Context>(other)
        .appendObjectCounterpart(_arguments, &Context::arguments)
        .appendObjectCounterpart(_environment, &Context::environment)
        .appendStringCounterpart(_standardOutputPath, &Context::standardOutputPath)
        .appendStringCounterpart(_standardErrorPath, &Context::standardErrorPath)
        .appendBoolCounterpart(_waitForDebugger, &Context::waitForDebugger)
        .appendBoolCounterpart(_disableASLR, &Context::disableASLR)
        .appendBoolCounterpart(_checkForLeaks, &Context::checkForLeaks)
        .appendDoubleCounterpart(_watchdogScaleFactor, &Context::watchdogScaleFactor)
        .appendObjectCounterpart(_launchIntent, &Context::launchIntent)
        .isEqual();
}

std::size_t WKProcessExecutionContext::hash() const {
    SWHashBuilder builder;
    // The arguments go in one by one, in their order. Equal contexts must hash alike, so nothing
    // may be added to the hash that isEqual() does not compare.
    for (const std::string& argument : _arguments) {
        builder.appendString(argument);
    }
    return builder.appendObject(_environment)
        .appendString(_standardOutputPath)
        .appendString(_standardErrorPath)
        .appendBool(_waitForDebugger)
        .appendBool(_disableASLR)
        .appendBool(_checkForLeaks)
        .appendDouble(_watchdogScaleFactor)
        .appendInteger(static_cast<int>(_launchIntent))
        .hash();
}

SWDescriptionBuilder WKProcessExecutionContext::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    // The intent is written as its number: a foreground launch shows 4.
    builder.appendIntegerWithName(static_cast<int>(_launchIntent), "launchIntent");
    builder.appendBoolWithNameIfEqualTo(_waitForDebugger, "waitForDebugger", true);
    return builder;
}

SWDescriptionBuilder
WKProcessExecutionContext::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    // Starting from the succinct builder puts the intent and the debugger flag ahead of the body.
    // The block below adds to this same builder by reference.
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        Value::Array arguments(_arguments.begin(), _arguments.end());
        builder.appendArraySectionWithNameSkipIfEmpty(arguments, "arguments", true);
        builder.appendDictionarySectionWithNameSkipIfEmpty(_environment.dictionaryValue(), "environment",
                                                           true);
        if (!_standardOutputPath.empty()) {
            builder.appendStringWithName(_standardOutputPath, "standardOutput");
        }
        if (!_standardErrorPath.empty()) {
            builder.appendStringWithName(_standardErrorPath, "standardError");
        }
        builder.appendBoolWithNameIfEqualTo(_disableASLR, "disableASLR", true);
        builder.appendBoolWithNameIfEqualTo(_checkForLeaks, "checkForLeaks", true);
        // Written even at its default of 1, unlike the two flags above, which are passed on to
        // show only when true.
        builder.appendDoubleWithName(_watchdogScaleFactor, "watchdogScaleFactor");
    });
    return builder;
}
