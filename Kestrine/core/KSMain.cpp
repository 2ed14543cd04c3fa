#include "core/KSMain.h"

#include "base/KSTracePointSink.h"
#include "core/KSMainLanguageChange.h"
#include "core/KSMainMigration.h"
#include "core/Kestrine.h"

#include "welkin/WKSystemAppMain.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Locale.h"
#include "kestrineservices/KSLoggingSubsystem.h"

#include <sqlite3.h>

namespace {

constexpr int kMainThreadPriority = 47;
constexpr int kDatabasePageCacheSize = 10;
constexpr const char* kApplicationClassName = "Kestrine";

// The shell's main thread runs at a fixed priority where the scheduler allows
// it; here it keeps the priority the system gives it, and the request is only noted.
void fixMainThreadPriority() {
    KSLogCommon().debug("Main thread priority %d, fixed: kept at the system's priority on this platform",
                        kMainThreadPriority);
}

// The shell issues no queries of its own; what it sets here holds for the
// libraries in the process that do. The page-cache size is the default of
// each connection the platform's database layer opens; the shell opens none,
// so it is only noted.
void configureDatabaseLibrary() {
    if (const int result = sqlite3_config(SQLITE_CONFIG_LOOKASIDE, 0, 0); result != SQLITE_OK) {
        KSLogCommon().error("Cannot switch the database library's lookaside allocator off: %{public}s",
                            sqlite3_errstr(result));
    }
    if (const int result = sqlite3_enable_shared_cache(1); result != SQLITE_OK) {
        KSLogCommon().error("Cannot turn the database library's shared cache on: %{public}s",
                            sqlite3_errstr(result));
    }
    KSLogCommon().debug("Database connections default to a page cache of %d pages", kDatabasePageCacheSize);
}

} // namespace

int KSMain(int argc, char** argv) {
    KS_ASSERT_MAIN_THREAD();
    // Ownership frees what the entry makes, so it needs no autorelease scope.
    fixMainThreadPriority();
    KSTracePoint(0x2B84002C);
    configureDatabaseLibrary();
    KSObserveLanguageChangeNotifications();
    setBootPreferredLanguages(Locale::preferredLanguages());
    // The hosts first: the migration makes the settings, whose defaults ask
    // the settings host what the device supports.
    Kestrine::registerApplicationClass();
    performKestrineMigrationIfNeeded();
    return WKSystemAppMain(argc, argv, kApplicationClassName, kApplicationClassName);
}
