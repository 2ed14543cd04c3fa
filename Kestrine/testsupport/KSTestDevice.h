#pragma once

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"

#include "simulator/DeviceProfile.h"

#include <memory>
#include <string>
#include <vector>

// Devices made in code for a test, before the shell or the part under test
// starts on them (KSTestShell boots on the current one).
namespace KSTestDevice {

// An installed user application; `sideBySide` lets it run beside another on a
// tablet that offers side-by-side.
ApplicationProfile application(const std::string& bundleIdentifier, bool sideBySide = false);

// A device holding `applications`: a tablet with side-by-side, or a phone.
DeviceProfile device(std::vector<ApplicationProfile> applications, bool sideBySideTablet);

// Makes `device` current; the application library takes the shell's
// information records.
void use(DeviceProfile device);

// Makes a device holding `applications` current (device(), use()). Answers the
// shell's registry of those applications.
std::shared_ptr<KSApplicationController> install(std::vector<ApplicationProfile> applications,
                                                 bool sideBySideTablet);

} // namespace KSTestDevice
