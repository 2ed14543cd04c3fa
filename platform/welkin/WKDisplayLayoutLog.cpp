#include "welkin/WKDisplayLayoutLog.h"

Logger& WKLogDisplayLayout() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.welkin", "DisplayLayout");
    return logger;
}
