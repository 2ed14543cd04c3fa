#pragma once

#include "alerts/KSAlertItem.h"

#include <functional>
#include <string>

// Says that no installed application opens a document, and offers to look
// for one in the store by the document's type. Either button ends in the
// completion, with true. Not on the lock screen; a lock takes it away.
class KSNoLocalApplicationAlertItem final : public KSAlertItem {
public:
    using Completion = std::function<void(bool)>;

    // The store's lookup of applications by document type.
    static constexpr const char* kStoreDocumentTypeLookupURL = "wareloft://docTypeLookup";

    // The URL is required ("Invalid parameter not satisfying: url").
    KSNoLocalApplicationAlertItem(std::string url, Completion completion);

    const std::string& url() const { return _url; }
    const Completion& completion() const { return _completion; }

    bool shouldShowInLockScreen() const override { return false; }
    bool dismissOnLock() const override { return true; }
    bool allowMenuButtonDismissal() const override { return true; }
    std::string alertTitle() const override;
    std::string alertMessage() const override;
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;

private:
    void _dismissForButton();

    const std::string _url;
    const Completion _completion;

    friend class KSNoLocalApplicationAlertItemTestApi;

    // The store's lookup for the type of the document's extension; nothing
    // when the extension names no type.
    void _openWareloft();
    // The lookup URL for the document, none without a type.
    std::optional<std::string> _storeLookupURL() const;
};
