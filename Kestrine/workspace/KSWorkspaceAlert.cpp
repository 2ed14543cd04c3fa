#include "workspace/KSWorkspaceAlert.h"

#include "foundation/InternalInconsistencyException.h"

namespace {

const KSFullScreenAlert* checkedAlert(const std::shared_ptr<KSFullScreenAlert>& alert) {
    KS_PARAMETER_ASSERT(alert != nullptr);
    return alert.get();
}

} // namespace

std::shared_ptr<KSWorkspaceAlert> KSWorkspaceAlert::entityForAlert(std::shared_ptr<KSFullScreenAlert> alert) {
    return alert ? std::make_shared<KSWorkspaceAlert>(std::move(alert)) : nullptr;
}

KSWorkspaceAlert::KSWorkspaceAlert(std::shared_ptr<KSFullScreenAlert> alert)
    : KSWorkspaceEntity(checkedAlert(alert)), _alert(std::move(alert)) {
    setIdentifier(_alert->succinctDescription());
}

std::string KSWorkspaceAlert::alertClass() const {
    return _alert ? _alert->className() : std::string();
}

void KSWorkspaceAlert::_copyInto(KSWorkspaceEntity& copy) const {
    KSWorkspaceEntity::_copyInto(copy);
    static_cast<KSWorkspaceAlert&>(copy)._alert = _alert;
}
