/*
 * Supplies a banner source, its items and its content views for tests that need no real bulletins.
 * A test adds items to the Source, the code under test peeks at or dequeues them and asks for a
 * view, and the view leads back to its item through the context it keeps. The appearance and
 * dismissal callbacks become lines of text in the source's stages, so a test can compare order and
 * reasons in one go.
 */
#pragma once

// Banner sources, items and views for the banner tests.

#include "kestrineui/KSUIBannerContext.h"
#include "kestrineui/KSUIBannerItem.h"
#include "kestrineui/KSUIBannerSource.h"
#include "kestrineui/KSUIBannerView.h"
#include "toolkit/TKView.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace banners_testing {

// An item whose answers come straight from public fields. A test can change them after the item
// has been queued, since the queue shares the same object; the name is constant because the
// recorded stages are built from it.
class Item final : public KSUIBannerItem {
public:
    explicit Item(std::string name, bool sticky = false) : name(std::move(name)), sticky(sticky) {}
    bool isSticky() const override { return sticky; }
    bool canShowWhileLocked() const override { return showsWhileLocked; }
    std::vector<std::shared_ptr<KSUIBannerAction>> subActions() const override { return actions; }
    std::string description() const override { return name; }
    std::shared_ptr<Object> pullDownNotification() const override { return notification; }
    const std::string name;
    bool sticky;
    bool showsWhileLocked = false;
    std::vector<std::shared_ptr<KSUIBannerAction>> actions;
    // The bulletin a bulletin banner's item carries; none unless given.
    std::shared_ptr<Object> notification;
};

// A banner view that draws nothing and tells its source which context it shows.
class ContentView final : public TKView, public KSUIBannerView {
public:
    // The view shares ownership of its context, so the item's name can still be found when the
    // last dismissal stage is noted.
    explicit ContentView(std::shared_ptr<KSUIBannerContext> context) : _context(std::move(context)) {}
    std::shared_ptr<KSUIBannerContext> bannerContext() const override { return _context; }

private:
    std::shared_ptr<KSUIBannerContext> _context;
};

// A queue of items; records the stages of its banner views as "stage name[:reason]".
class Source final : public Object, public KSUIBannerSource {
public:
    // Leaves the item at the front, so repeated peeks give the same one until it is dequeued. An
    // empty queue gives null in both methods.
    std::shared_ptr<KSUIBannerItem> peekNextBannerItemForTarget(const KSUIBannerTargetBase&) override {
        return queue.empty() ? nullptr : queue.front();
    }
    std::shared_ptr<KSUIBannerItem> dequeueNextBannerItemForTarget(const KSUIBannerTargetBase&) override {
        if (queue.empty()) {
            return nullptr;
        }
        auto item = queue.front();
        queue.pop_front();
        return item;
    }
    std::shared_ptr<KSUIBannerView>
    newBannerViewForContext(const std::shared_ptr<KSUIBannerContext>& context) override {
        return std::make_shared<ContentView>(context);
    }
    // The four responds queries answer true, so that whoever asks before calling goes on to
    // deliver every stage here.
    bool respondsToBannerViewWillAppear() const override { return true; }
    void bannerViewWillAppear(const std::shared_ptr<KSUIBannerView>& view) override {
        note("will-appear", view);
    }
    bool respondsToBannerViewDidAppear() const override { return true; }
    void bannerViewDidAppear(const std::shared_ptr<KSUIBannerView>& view) override {
        note("did-appear", view);
    }
    bool respondsToBannerViewWillDismissForReason() const override { return true; }
    void bannerViewWillDismissForReason(const std::shared_ptr<KSUIBannerView>& view,
                                        std::int32_t reason) override {
        note("will-dismiss", view, reason);
    }
    bool respondsToBannerViewDidDismissForReason() const override { return true; }
    void bannerViewDidDismissForReason(const std::shared_ptr<KSUIBannerView>& view,
                                       std::int32_t reason) override {
        note("did-dismiss", view, reason);
    }

    // Queues the item without telling any controller. The caller signals the source itself, and
    // may keep the returned item to adjust it.
    std::shared_ptr<Item> add(const std::string& name, bool sticky = false) {
        auto item = std::make_shared<Item>(name, sticky);
        queue.push_back(item);
        return item;
    }

    std::deque<std::shared_ptr<KSUIBannerItem>> queue;
    std::vector<std::string> stages;

private:
    // Item "v" at stage "will-dismiss" with reason 2 gives "v will-dismiss:2", and without a
    // reason "v will-appear". The default of -1 means no reason, so reason 0 is still written as
    // ":0". A missing view or context puts "?" in place of the name.
    void note(const std::string& stage, const std::shared_ptr<KSUIBannerView>& view, int reason = -1) {
        const auto context = view ? view->bannerContext() : nullptr;
        std::string line = (context ? context->item()->description() : std::string("?")) + " " + stage;
        if (reason >= 0) {
            line += ":" + std::to_string(reason);
        }
        stages.push_back(line);
    }
};

} // namespace banners_testing
