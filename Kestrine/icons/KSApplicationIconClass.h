#pragma once

#include "foundation/Object.h"

#include <memory>

class KSApplication;
class KSApplicationIcon;

// An application icon class as the program's class registry holds it, under
// the name a system application's bundle gives under "KSIconClass": what the
// registry makes of that name is one of these, which makes icons of the class.
class KSApplicationIconClass final : public Object {
public:
    using Maker = std::shared_ptr<KSApplicationIcon> (*)(const std::shared_ptr<KSApplication>& application);

    explicit KSApplicationIconClass(Maker maker) : _maker(maker) {}

    std::shared_ptr<KSApplicationIcon> iconWithApplication(const std::shared_ptr<KSApplication>& application) const {
        return _maker(application);
    }

    // The icon of the class the application names: for a system application
    // the class its bundle gives under "KSIconClass" when that is an
    // application icon class, else the plain application icon.
    static std::shared_ptr<KSApplicationIcon> iconForApplication(const std::shared_ptr<KSApplication>& application);

private:
    Maker _maker;
};
