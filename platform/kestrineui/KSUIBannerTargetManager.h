#pragma once

#include "kestrineui/KSUIBannerContext.h"
#include "kestrineui/KSUIBannerItem.h"
#include "kestrineui/KSUIBannerSource.h"
#include "kestrineui/KSUIBannerTarget.h"

#include "foundation/Object.h"
#include "foundation/ObserverList.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

class KSUIBannerTargetManager;

// Told as banner targets come and go.
class KSUIBannerTargetManagerObserver {
public:
    virtual ~KSUIBannerTargetManagerObserver() = default;
    virtual void bannerTargetManagerDidAddTarget(KSUIBannerTargetManager& manager,
                                                 const std::shared_ptr<KSUIBannerTargetBase>& target) = 0;
    virtual void bannerTargetManagerDidRemoveTarget(KSUIBannerTargetManager& manager,
                                                    const std::shared_ptr<KSUIBannerTargetBase>& target) = 0;
};

// The process's list of banner targets, which sources watch to bind to the
// target they are meant for. Targets are held weakly. A singleton of the
// registry; main thread only.
class KSUIBannerTargetManager final : public Object {
public:
    static std::shared_ptr<KSUIBannerTargetManager> sharedInstance() {
        return SharedInstance<KSUIBannerTargetManager>::get(
            [] { return std::make_shared<KSUIBannerTargetManager>(); });
    }

    std::vector<std::shared_ptr<KSUIBannerTargetBase>> targets() const {
        std::vector<std::shared_ptr<KSUIBannerTargetBase>> live;
        for (const auto& entry : _targets) {
            if (auto strong = entry.target.lock()) {
                live.push_back(std::move(strong));
            }
        }
        return live;
    }
    void addObserver(const std::shared_ptr<KSUIBannerTargetManagerObserver>& observer) {
        _observers.add(observer);
    }
    void removeObserver(const KSUIBannerTargetManagerObserver* observer) { _observers.remove(observer); }

    void _registerTargetImplementation(const std::shared_ptr<KSUIBannerTargetImplementation>& target) {
        if (!target || _find(target.get()) != _targets.end()) {
            return;
        }
        _targets.push_back({target.get(), target});
        const std::shared_ptr<KSUIBannerTargetBase> added = target;
        _observers.enumerate([&](KSUIBannerTargetManagerObserver& observer) {
            observer.bannerTargetManagerDidAddTarget(*this, added);
        });
    }
    // Observers hear of the removal while the target is still alive; a target
    // that is being destroyed only leaves the list.
    void _unregisterTargetImplementation(const KSUIBannerTargetImplementation* target) {
        const auto found = _find(target);
        if (found == _targets.end()) {
            return;
        }
        const std::shared_ptr<KSUIBannerTargetBase> removed = found->target.lock();
        _targets.erase(found);
        if (removed) {
            _observers.enumerate([&](KSUIBannerTargetManagerObserver& observer) {
                observer.bannerTargetManagerDidRemoveTarget(*this, removed);
            });
        }
    }

private:
    struct Entry {
        const KSUIBannerTargetBase* pointer;
        std::weak_ptr<KSUIBannerTargetBase> target;
    };

    std::vector<Entry>::iterator _find(const KSUIBannerTargetBase* target) {
        return std::find_if(_targets.begin(), _targets.end(),
                            [&](const Entry& entry) { return entry.pointer == target; });
    }

    std::vector<Entry> _targets;
    ObserverList<KSUIBannerTargetManagerObserver> _observers;
};

// The next banner for `target` from `sources`: the waiting item of the
// highest priority (the first source's on a tie) that `accept` takes, off
// its source's queue, with that source. None when nothing is waiting.
inline std::shared_ptr<KSUIBannerContext>
KSUIBannerContextDequeue(const KSUIBannerTargetBase& target,
                         const std::vector<std::shared_ptr<KSUIBannerSource>>& sources,
                         const std::function<bool(const KSUIBannerItem&)>& accept) {
    std::shared_ptr<KSUIBannerSource> best;
    std::shared_ptr<KSUIBannerItem> bestItem;
    for (const auto& source : sources) {
        const auto item = source->peekNextBannerItemForTarget(target);
        if (!item || (accept && !accept(*item))) {
            continue;
        }
        if (!bestItem || item->priority() > bestItem->priority()) {
            best = source;
            bestItem = item;
        }
    }
    if (!best) {
        return nullptr;
    }
    return std::make_shared<KSUIBannerContext>(best, best->dequeueNextBannerItemForTarget(target));
}
