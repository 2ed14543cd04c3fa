#pragma once

class KSIconView;

// What an icon view asks its owner. Every operation is optional.
class KSIconViewDelegate {
public:
    virtual ~KSIconViewDelegate() = default;
    // Whether the delegate answers iconViewDisplaysBadges; when it does not,
    // the home-screen controller is asked instead.
    virtual bool respondsToIconViewDisplaysBadges() const { return false; }
    virtual bool iconViewDisplaysBadges(const KSIconView&) { return false; }
};
