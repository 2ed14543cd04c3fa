/*
 * Formats a saved page index, with class name and address, for logging.
 */
#include "homescreen/KSFolderContext.h"

#include "foundation/LogFormat.h"

std::string KSFolderContext::description() const {
    return LogFormat::format("<%@: %p; pageIndex: %lu>", {className(), this, _currentPageIndex});
}
