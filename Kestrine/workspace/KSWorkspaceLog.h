#pragma once

#include "foundation/Logger.h"

#include <string>
#include <string_view>

class KSWorkspaceTransitionRequest;

// The scene host's categories for workspace transactions: the usual one and
// the verbose one that takes full descriptions.
Logger& KSLogWorkspaceTransaction();
Logger& KSLogWorkspaceTransactionVerbose();

// Logs a transaction message whose last argument is a request: at debug level
// with the request's full description when the verbose category takes debug
// messages, else at default level in the transaction category with its
// compact description. `subject` fills the format's first argument.
void KSWorkspaceLogTransactionMessage(std::string_view format, const std::string& subject,
                                      const KSWorkspaceTransitionRequest& request);
