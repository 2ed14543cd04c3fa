#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>

class KSUIBannerSource;
class KSUIBannerView;

// Tells a banner view's source about the view's stages exactly once each and
// in order: will appear, did appear, will dismiss, did dismiss. Asking for a
// later stage first delivers the earlier ones. Each stage is marked sent
// whether or not the source answers it. A manager that has sent any stage
// sends did-dismiss (reason 0) when it goes away, so a source that saw its
// view appear always hears it leave. Main thread only.
class KSBannerViewCallbackManager final : public Object {
public:
    // The source is the view's context's source at this moment; a manager
    // without a view calls no source and only records the stages.
    explicit KSBannerViewCallbackManager(std::shared_ptr<KSUIBannerView> view = nullptr);
    ~KSBannerViewCallbackManager() override;

    void noteWillAppear();
    void noteDidAppear();
    // Reasons are the library's: 0 none, 1 user, 2 system, 3 source.
    void noteWillDismissWithReason(std::int32_t reason);
    // Uses the will-dismiss reason when that stage was sent before.
    void noteDidDismissWithReason(std::int32_t reason);
    bool hasSentAnyCallbacks() const {
        return _sentWillAppear || _sentDidAppear || _sentWillDismiss || _sentDidDismiss;
    }
    // Brings this manager to the stage `other` has reached.
    void matchPreviousCallbacks(const KSBannerViewCallbackManager& other);

    bool sentWillAppear() const { return _sentWillAppear; }
    bool sentDidAppear() const { return _sentDidAppear; }
    bool sentWillDismiss() const { return _sentWillDismiss; }
    bool sentDidDismiss() const { return _sentDidDismiss; }
    std::int32_t dismissReason() const { return _dismissReason; }

private:
    std::shared_ptr<KSUIBannerView> _view;
    std::shared_ptr<KSUIBannerSource> _source;
    bool _sentWillAppear = false;
    bool _sentDidAppear = false;
    bool _sentWillDismiss = false;
    bool _sentDidDismiss = false;
    std::int32_t _dismissReason = 0;
};
