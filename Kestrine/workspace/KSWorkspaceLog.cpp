/*
 * Supplies the two transaction loggers, each looked up once and kept in a static reference, and
 * sends a request's message to exactly one of them.
 */
#include "workspace/KSWorkspaceLog.h"

#include "workspace/KSWorkspaceTransitionRequest.h"

Logger& KSLogWorkspaceTransaction() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.welkin", "Transaction");
    return logger;
}

Logger& KSLogWorkspaceTransactionVerbose() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.welkin", "TransactionVerbose");
    return logger;
}

void KSWorkspaceLogTransactionMessage(std::string_view format, const std::string& subject,
                                      const KSWorkspaceTransitionRequest& request) {
    // Asking for the level first means the full description is built only when the verbose
    // category will take it.
    if (KSLogWorkspaceTransactionVerbose().isEnabled(LogLevel::Debug)) {
        KSLogWorkspaceTransactionVerbose().debug(format, subject, request.description());
        return;
    }
    KSLogWorkspaceTransaction().log(format, subject, request.compactDescriptionBuilder().build());
}
