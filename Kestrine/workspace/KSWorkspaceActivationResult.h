#pragma once

class KSWorkspaceApplicationTransitionContext;
class SWTransaction;

// Sends the context's activation result on behalf of `transaction`, unless
// one was sent already: code 1 with the transaction's failure reason on
// failure, else 0; the transaction's audit history notes it as "Sent
// activation result; error = <code name>".
void KSWorkspaceSendActivationResultForTransaction(KSWorkspaceApplicationTransitionContext& context,
                                                   SWTransaction& transaction, bool failure);
