#pragma once

#include <string_view>

// Whether `name` has the form of a time-zone database name ("Europe/Berlin",
// "America/Argentina/Buenos_Aires", "UTC"): parts of letters, digits, '_',
// '-' and '+', joined by '/', none starting with '.' or '-'. Anything else
// (".." parts, leading '/', ':' of a fixed offset) is not one.
bool KSIsTimeZoneDatabaseName(std::string_view name);

// Unless the time zone is set automatically, makes the system time zone the
// one the user chose ("timezone" in "com.orvane.preferences.datetime"), when
// it is a known database name and differs from the current one, and then
// announces a significant time change (in-process too once the application
// object exists). A name that is not a database name is
// logged and refused. Main thread.
void KSApplyStoredTimeZone();
