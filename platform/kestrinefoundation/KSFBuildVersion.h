#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string>
#include <string_view>

// An operating-system build such as "13A297" or "17A123b": a major version,
// an upper-case train letter, a build number and an optional variant suffix
// of lower-case letters.
//
// Comparisons take a precision: 1 compares the major versions only; 2 also
// the train letters and the build numbers, so "14A9999" stands for the last
// build of the 14A train; 0 compares everything, the variant suffix too (no
// suffix comes first). They answer -1, 0 or 1 as this build is older, the
// same or newer. Immutable; safe from any thread.
class KSFBuildVersion final : public Object {
public:
    // The build written in `string`, or nullptr when it is not a build.
    static std::shared_ptr<const KSFBuildVersion> withString(std::string_view string);

    int compareBuildVersionWithPrecision(const KSFBuildVersion& other, int precision) const;
    // `string` must be a build; anything else is a programming error.
    int compareBuildVersionStringWithPrecision(std::string_view string, int precision) const;

    const std::string& stringRepresentation() const { return _string; }

    std::string description() const override;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;

    KSFBuildVersion(std::string string, int major, char train, int number, std::string suffix);

private:
    std::string _string;
    int _major;
    char _train;
    int _number;
    std::string _suffix;
};
