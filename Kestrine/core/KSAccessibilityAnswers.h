#pragma once

#include "foundation/Object.h"

#include <memory>
#include <vector>

class KSApplication;

// What assistive clients ask of the shell: what is in front and running,
// whether a launch may start now, the system gestures accessibility may turn
// off, and the proximity sensor. It keeps nothing: each answer is read from
// the workspace and the shell's services as they are. A value of the
// application object. Main thread only.
class KSAccessibilityAnswers {
public:
    std::shared_ptr<KSApplication> frontMostApplication() const;
    // The active alert, else the primary application; nullptr for neither.
    std::shared_ptr<Object> topDisplay() const;
    std::vector<std::shared_ptr<KSApplication>> runningApplications() const;
    bool shouldAllowAppLaunch() const;
    bool shouldAllowIconLaunch() const;
    bool systemGesturesDisabledByAccessibility() const;
    void setSystemGesturesDisabledByAccessibility(bool disabled) const;
    bool isSystemGestureActive() const;
    bool objectWithinProximity() const;
};
