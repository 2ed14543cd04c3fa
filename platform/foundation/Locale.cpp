#include "foundation/Locale.h"

#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <mutex>

namespace {

// The device's language settings; dropped with the other singletons, so every
// test starts from the defaults.
struct LocaleSettings {
    std::mutex mutex;
    Locale currentLocale{"en-US"};
    std::vector<std::string> preferredLanguages{"en"};

    static std::shared_ptr<LocaleSettings> shared() {
        return SharedInstance<LocaleSettings>::get([] { return std::make_shared<LocaleSettings>(); });
    }
};

} // namespace

Locale::Locale(std::string localeIdentifier) : _localeIdentifier(std::move(localeIdentifier)) {}

Locale Locale::currentLocale() {
    auto settings = LocaleSettings::shared();
    std::lock_guard lock(settings->mutex);
    return settings->currentLocale;
}

void Locale::setCurrentLocale(const Locale& locale) {
    auto settings = LocaleSettings::shared();
    {
        std::lock_guard lock(settings->mutex);
        if (settings->currentLocale == locale) {
            return;
        }
        settings->currentLocale = locale;
    }
    NotificationCenter::defaultCenter()->post(std::string(kCurrentLocaleDidChangeNotification));
}

std::vector<std::string> Locale::preferredLanguages() {
    auto settings = LocaleSettings::shared();
    std::lock_guard lock(settings->mutex);
    return settings->preferredLanguages;
}

void Locale::setPreferredLanguages(std::vector<std::string> languages) {
    auto settings = LocaleSettings::shared();
    std::lock_guard lock(settings->mutex);
    settings->preferredLanguages = std::move(languages);
}
