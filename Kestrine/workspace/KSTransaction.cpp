#include "workspace/KSTransaction.h"

#include "foundation/Logger.h"

namespace {

// The scene host's category of workspace transactions.
Logger& hostTransactionLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.welkin", "Transaction");
    return logger;
}

} // namespace

KSTransaction::KSTransaction() {
    _addDebugLogCategory(hostTransactionLog());
    setAuditHistoryEnabled(true);
}
