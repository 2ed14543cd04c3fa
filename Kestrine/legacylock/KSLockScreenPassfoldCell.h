#pragma once

#include "legacylock/KSLockScreenBulletinCell.h"

// A lock-screen row of a pass (a card item): laid out as a bulletin's row,
// with the pass's thumbnail as its attachment and no dates.
class KSLockScreenPassfoldCell final : public KSLockScreenBulletinCell {
public:
    using KSLockScreenBulletinCell::KSLockScreenBulletinCell;
};
