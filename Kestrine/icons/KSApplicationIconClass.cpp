/*
 * Static initialisation enters three icon makers into the program's class registry by name. Later,
 * iconForApplication takes the class a system application's info gives, creates an instance of it
 * and lets that build the icon; when no icon class comes out of this, the plain application icon
 * is made.
 */
#include "icons/KSApplicationIconClass.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationInfo.h"
#include "icons/KSCalendarApplicationIcon.h"
#include "icons/KSClockApplicationIcon.h"
#include "icons/KSWeatherApplicationIcon.h"
#include "sillwork/SWPluginClassRegistry.h"

namespace {

// Gives each icon class the one function signature that Maker can point to; the pointer
// withApplication returns converts to the base type here.
template <class Icon> std::shared_ptr<KSApplicationIcon> makeIcon(const std::shared_ptr<KSApplication>& application) {
    return Icon::withApplication(application);
}

template <class Icon> void registerIconClass(const char* name) {
    SWPluginClassRegistry::programRegistry().registerClassNamedFactoryAwakeFromBundle(
        name, [] { return std::make_shared<KSApplicationIconClass>(&makeIcon<Icon>); }, nullptr);
}

// The shell's own icon classes, known to the program's registry by name from
// its start, in this file that every icon of an application passes through.
[[maybe_unused]] const bool kIconClassesRegistered = [] {
    registerIconClass<KSCalendarApplicationIcon>("KSCalendarApplicationIcon");
    registerIconClass<KSClockApplicationIcon>("KSClockApplicationIcon");
    registerIconClass<KSWeatherApplicationIcon>("KSWeatherApplicationIcon");
    return true;
}();

} // namespace

std::shared_ptr<KSApplicationIcon>
KSApplicationIconClass::iconForApplication(const std::shared_ptr<KSApplication>& application) {
    const std::shared_ptr<const SWPluginClass> named =
        application && application->isSystemApplication() ? application->info()->iconClass() : nullptr;
    // An instance of any other kind fails the cast and leaves this null, so a bundle naming an
    // unsuitable class still gets the plain icon.
    if (const auto iconClass = named ? std::dynamic_pointer_cast<KSApplicationIconClass>(named->newInstance()) : nullptr) {
        return iconClass->iconWithApplication(application);
    }
    return KSApplicationIcon::withApplication(application);
}
