#pragma once

#include "workspace/KSActivationSource.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include <functional>
#include <memory>
#include <utility>

class KSMainWorkspaceTransaction;
struct KSLaunchIntent;

// A request the main workspace runs. It says where it comes from (settled by
// the workspace before it runs) and may bring the transaction that is to
// carry it out. Main thread only.
class KSMainWorkspaceTransitionRequest : public KSWorkspaceTransitionRequest {
public:
    using TransactionProvider =
        std::function<std::shared_ptr<KSMainWorkspaceTransaction>(const std::shared_ptr<KSMainWorkspaceTransitionRequest>&)>;

    // On the main workspace; a request for the main display takes the main
    // workspace's alert manager.
    static std::shared_ptr<KSMainWorkspaceTransitionRequest> withDisplay(std::shared_ptr<WKSDisplay> display);
    KSMainWorkspaceTransitionRequest(ConstructionToken token, std::shared_ptr<WKSDisplay> display);

    KSActivationSource source() const { return _source; }
    void setSource(KSActivationSource source) { _source = source; }
    // The launch the request was made for (KSLauncher); none for a request
    // made otherwise.
    const std::shared_ptr<const KSLaunchIntent>& launchIntent() const { return _launchIntent; }
    void setLaunchIntent(std::shared_ptr<const KSLaunchIntent> intent) { _launchIntent = std::move(intent); }
    // When set, the main workspace asks it for the transaction instead of choosing one.
    const TransactionProvider& transactionProvider() const { return _transactionProvider; }
    void setTransactionProvider(TransactionProvider provider) { _transactionProvider = std::move(provider); }

    bool isMainWorkspaceTransitionRequest() const override { return true; }
    // A declined request also drops its transaction provider.
    void declineWithReason(const std::string& reason) override;

    // The base's values and the source's name under "source".
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

private:
    KSActivationSource _source = KSActivationSource::Unspecified;
    std::shared_ptr<const KSLaunchIntent> _launchIntent;
    TransactionProvider _transactionProvider;
};
