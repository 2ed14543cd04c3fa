#pragma once

#include "alerts/KSAlertItem.h"
#include "alerts/KSAlertItemPresenter.h"
#include "foundation/Object.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

// An alert item whose policy answers are plain fields and which records the
// notices it receives as "name" or "name:reason".
class KSTestAlertItem : public KSAlertItem {
public:
    bool superModal = false;
    bool ignoreIfDisplaying = false;
    bool showInLockScreen = true;
    bool forcesModal = false;
    bool reappearAfterLock = false;
    bool reappearAfterUnlock = false;
    bool menuButtonDismissal = true;
    bool preventLockOver = false;
    std::vector<std::string> notices;

    bool behavesSuperModally() const override { return superModal; }
    bool ignoreIfAlreadyDisplaying() const override { return ignoreIfDisplaying; }
    bool shouldShowInLockScreen() const override { return showInLockScreen; }
    bool forcesModalAlertAppearance() const override { return forcesModal; }
    bool reappearsAfterLock() const override { return reappearAfterLock; }
    bool reappearsAfterUnlock() const override { return reappearAfterUnlock; }
    bool allowMenuButtonDismissal() const override { return menuButtonDismissal; }
    bool _preventLockOver() const override { return preventLockOver; }

    void willActivate() override { notices.emplace_back("willActivate"); }
    // Unlike the other notices, this one also runs the base implementation, and does so first, so
    // the notice is recorded once the base class has finished its own work.
    void didActivate() override {
        KSAlertItem::didActivate();
        notices.emplace_back("didActivate");
    }
    void didFailToActivate() override { notices.emplace_back("didFailToActivate"); }
    void willDeactivateForReason(KSAlertItemDeactivateReason reason) override { note("willDeactivate", reason); }
    void didDeactivateForReason(KSAlertItemDeactivateReason reason) override { note("didDeactivate", reason); }
    void _deactivationCompleted() override { notices.emplace_back("deactivationCompleted"); }
    void _playPresentationSound() override { notices.emplace_back("playPresentationSound"); }
    void _noteVolumeOrLockPressed() override { notices.emplace_back("volumeOrLockPressed"); }

private:
    // Adds the reason's text after a colon, so that deactivations for different reasons give
    // different entries.
    void note(const char* name, KSAlertItemDeactivateReason reason) {
        notices.push_back(fmt::format("{}:{}", name, KSStringFromAlertItemDeactivateReason(reason)));
    }
};

// Adds no behaviour. It is a second class that still is a KSTestAlertItem, which lets a test tell
// filtering by exact class from filtering by base class.
class KSOtherTestAlertItem final : public KSTestAlertItem {};

// A presenter that keeps what it shows, newest last.
class KSTestAlertItemPresenter final : public Object, public KSAlertItemPresenter {
public:
    explicit KSTestAlertItemPresenter(bool multiple = true) : _multiple(multiple) {}

    // Holds strong references, so an item stays alive for as long as it is listed here.
    std::vector<std::shared_ptr<KSAlertItem>> shown;

    bool canPresentMultipleAlertItemsSimultaneously() const override { return _multiple; }
    void presentAlertItemAnimated(const std::shared_ptr<KSAlertItem>& alertItem, bool) override {
        // Presenting the same item twice lists it twice, as no check for duplicates is made.
        shown.push_back(alertItem);
    }
    void dismissAlertItemAnimated(const std::shared_ptr<KSAlertItem>& alertItem, bool) override {
        // Removes every entry for the item, and does nothing if the item was not shown.
        std::erase(shown, alertItem);
    }

private:
    const bool _multiple;
};
