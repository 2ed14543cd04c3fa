#include "alerts/KSNoLocalApplicationAlertItem.h"

#include "alerts/KSAlertController.h"
#include "base/KSShellServices.h"
#include "icons/KSIconStrings.h"
#include "workspace/KSURLOpeningHost.h"

#include "foundation/FileTypeIdentifiers.h"
#include "foundation/InternalInconsistencyException.h"

#include <utility>

KSNoLocalApplicationAlertItem::KSNoLocalApplicationAlertItem(std::string url, Completion completion)
    : _url(std::move(url)), _completion(std::move(completion)) {
    KS_PARAMETER_ASSERT(!_url.empty());
}

std::string KSNoLocalApplicationAlertItem::alertTitle() const {
    return KSIconLocalizedString("NO_LOCAL_APPLICATION_TITLE");
}

std::string KSNoLocalApplicationAlertItem::alertMessage() const {
    return KSIconLocalizedString("NO_LOCAL_APPLICATION_MESSAGE");
}

void KSNoLocalApplicationAlertItem::configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) {
    KSAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    const std::weak_ptr<KSNoLocalApplicationAlertItem> weakSelf = sharedFromThis<KSNoLocalApplicationAlertItem>();
    alertController()->addAction(std::make_shared<TKAlertAction>(
        KSIconLocalizedString("NO_LOCAL_APPLICATION_WARELOFT"), TKAlertActionStyle::Default, [weakSelf](TKAlertAction&) {
            if (const auto self = weakSelf.lock()) {
                self->_openWareloft();
                self->_dismissForButton();
            }
        }));
    alertController()->addAction(std::make_shared<TKAlertAction>(
        KSIconLocalizedString("NO_LOCAL_APPLICATION_CANCEL"), TKAlertActionStyle::Cancel, [weakSelf](TKAlertAction&) {
            if (const auto self = weakSelf.lock()) {
                self->_dismissForButton();
            }
        }));
}

std::optional<std::string> KSNoLocalApplicationAlertItem::_storeLookupURL() const {
    // The identifier holds only letters, digits, dots and hyphens: it goes into the query as it is.
    const auto type = FileTypePreferredIdentifierForFilenameExtension(FileTypePathExtensionOfURL(_url));
    if (!type) {
        return std::nullopt;
    }
    return std::string(kStoreDocumentTypeLookupURL) + "?uti=" + *type;
}

void KSNoLocalApplicationAlertItem::_openWareloft() {
    const auto lookup = _storeLookupURL();
    const auto& opener = KSShellServices::current().workspace().urlOpeningHost();
    if (lookup && opener) {
        opener->openURL(*lookup);
    }

}

void KSNoLocalApplicationAlertItem::_dismissForButton() {
    deactivateForButton();
    if (_completion) {
        _completion(true);
    }
}
