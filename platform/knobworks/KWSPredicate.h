#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TKSettings;

// A condition on a settings object that decides whether a row or section of its
// editing module is shown.
//
// A format compares the value at a key path of the object with a constant:
//
//   <key path> <operator> <constant>
//
// The key path is written out ("animationType", "centralAnimationSettings.animationType")
// or given as the argument %K. Operators: == (or =), != (or <>), <, <=, >, >=.
// The constant is YES, NO, TRUE, FALSE, NIL or NULL, a number, a string in single or
// double quotes, or an argument: %d, %i, %ld, %lld, %u, %lu, %llu, %f, %g or %@.
// Arguments are taken in order:
//
//   KWSPredicate::predicateWithFormat("%K == %d", {Value("curve"), Value(393216)});
//
// Numbers and booleans compare by value (a stored unsigned curve equals the integer
// literal); strings compare with strings; == and != compare anything, the ordering
// operators only two numbers or two strings and are false otherwise. A key path
// that names no value reads as null.
//
// A format that does not read this way, or whose arguments do not match it, is a
// programming error. Immutable once made, so one predicate may serve many rows.
class KWSPredicate final : public Object {
public:
    using Block = std::function<bool(const TKSettings& settings)>;

    static std::shared_ptr<const KWSPredicate> predicateWithFormat(const std::string& format,
                                                                   std::vector<Value> arguments = {});
    // `block` must be callable.
    static std::shared_ptr<const KWSPredicate> predicateWithBlock(Block block);

    bool evaluateWithObject(const TKSettings& settings) const;

    // The format with its arguments filled in ("curve == 393216"), or "BLOCKPREDICATE".
    const std::string& predicateFormat() const { return _predicateFormat; }
    std::string description() const override { return _predicateFormat; }

    KWSPredicate(Block block, std::string predicateFormat);

private:
    Block _block;
    std::string _predicateFormat;
};
