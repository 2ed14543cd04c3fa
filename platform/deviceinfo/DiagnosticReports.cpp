/*
 * Writes each problem log to a file of its own, named by time in the reports folder. Failures to
 * create the folder or write the file come back as the result's error, with no path.
 */
#include "deviceinfo/DiagnosticReports.h"

#include "deviceinfo/DeviceInfo.h"
#include "foundation/Date.h"
#include "foundation/FileManager.h"

#include <ctime>
#include <mutex>

std::string DiagnosticReports::folder() {
    return FileManager::join(FileManager::libraryDirectory(), "Logs/DiagnosticReports");
}

DiagnosticReports::Result DiagnosticReports::writeProblemLog(std::string_view name, const std::string& contents) {
    // Two writers of one name in the same second must not take one file.
    static std::mutex mutex;
    // Held until the file is written, since the search for a free name is only valid while no
    // other thread can take that name.
    const std::lock_guard lock(mutex);
    const std::string directory = folder();
    if (auto error = FileManager::createDirectory(directory)) {
        return {std::nullopt, std::move(error)};
    }
    const std::time_t seconds = static_cast<std::time_t>(Date::now().timeIntervalSince1970());
    // The stamp is in UTC, so names do not shift with the device's time zone.
    std::tm time{};
    ::gmtime_r(&seconds, &time);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "-%Y-%m-%d-%H%M%S", &time);
    const std::string stem = std::string(name) + stamp;
    std::string path = FileManager::join(directory, stem + ".log");
    // The plain name is tried first; numbers are added only while the candidate exists.
    for (int suffix = 1; FileManager::fileExists(path); ++suffix) {
        path = FileManager::join(directory, stem + "-" + std::to_string(suffix) + ".log");
    }
    if (auto error = FileManager::writeAtomically(path, contents)) {
        return {std::nullopt, std::move(error)};
    }
    return {std::move(path), std::nullopt};
}

std::string DiagnosticReports::systemVersionDescription() {
    std::string build = DeviceInfo::current()->buildVersion();
    return build.empty() ? std::string("unknown") : build;
}
