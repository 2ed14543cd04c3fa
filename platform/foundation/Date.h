#pragma once

#include <compare>
#include <string>

// Seconds, as a double, everywhere time is measured.
using TimeInterval = double;

// A point in wall-clock time: seconds since the reference date, 2001-01-01 00:00:00 UTC.
class Date {
public:
    // Seconds from 1970-01-01 to the reference date.
    static constexpr TimeInterval kTimeIntervalBetween1970AndReferenceDate = 978307200.0;

    constexpr Date() = default;
    static constexpr Date withTimeIntervalSinceReferenceDate(TimeInterval seconds) { return Date(seconds); }
    static constexpr Date withTimeIntervalSince1970(TimeInterval seconds) {
        return Date(seconds - kTimeIntervalBetween1970AndReferenceDate);
    }
    // The current wall-clock time of the platform clock.
    static Date now();
    static constexpr Date distantPast() { return Date(-63114076800.0); }
    static constexpr Date distantFuture() { return Date(63113904000.0); }

    constexpr TimeInterval timeIntervalSinceReferenceDate() const { return _seconds; }
    constexpr TimeInterval timeIntervalSince1970() const {
        return _seconds + kTimeIntervalBetween1970AndReferenceDate;
    }
    constexpr TimeInterval timeIntervalSinceDate(Date other) const { return _seconds - other._seconds; }
    TimeInterval timeIntervalSinceNow() const;
    constexpr Date dateByAddingTimeInterval(TimeInterval seconds) const { return Date(_seconds + seconds); }

    // ISO 8601 in UTC with fractional seconds when there are any ("2026-12-21 05:55:16 +0000").
    std::string description() const;

    constexpr auto operator<=>(const Date&) const = default;

private:
    constexpr explicit Date(TimeInterval seconds) : _seconds(seconds) {}
    TimeInterval _seconds = 0;
};
