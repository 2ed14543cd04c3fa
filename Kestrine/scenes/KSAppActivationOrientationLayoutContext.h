/*
 * Lets an application travel along with a layout to code that expects only a layout. Questions are
 * passed on when they are asked, with no answer stored, so the replies keep up with the wrapped
 * layout.
 */
#pragma once

#include "scenes/KSMainDisplayLayoutContext.h"

#include "foundation/Object.h"

#include <memory>

// Declared only, as the class stores and returns pointers to it and calls nothing on it.
class KSApplication;

// An application paired with the main-display layout its app view is made
// for. Every layout question is answered by the wrapped layout.
class KSAppActivationOrientationLayoutContext final : public Object, public KSMainDisplayLayoutContext {
public:
    // The layout must not be null, because each layout method uses it without a check. The
    // application is merely kept.
    KSAppActivationOrientationLayoutContext(std::shared_ptr<KSApplication> app,
                                            std::shared_ptr<const KSMainDisplayLayoutContext> layoutContext)
        : _app(std::move(app)), _layoutContext(std::move(layoutContext)) {}

    const std::shared_ptr<KSApplication>& app() const { return _app; }
    const std::shared_ptr<const KSMainDisplayLayoutContext>& layoutContext() const { return _layoutContext; }

    // A question added to the base class later needs its own forwarding method here, or the
    // wrapped layout will not be the one to answer it.
    bool layoutContainsRole(KSLayoutRole role) const override {
        return _layoutContext->layoutContainsRole(role);
    }
    TKInterfaceOrientation interfaceOrientation() const override {
        return _layoutContext->interfaceOrientation();
    }
    std::int64_t wallpaperMode() const override { return _layoutContext->wallpaperMode(); }
    std::int64_t wallpaperModeForLayoutRole(KSLayoutRole role) const override {
        return _layoutContext->wallpaperModeForLayoutRole(role);
    }
    bool includesStatusBarForLayoutRole(KSLayoutRole role) const override {
        return _layoutContext->includesStatusBarForLayoutRole(role);
    }
    KSSideAppPresentationStyle sideAppPresentationStyle() const override {
        return _layoutContext->sideAppPresentationStyle();
    }
    KSSideAppPresentationWidth sideAppWidth() const override { return _layoutContext->sideAppWidth(); }
    KSSideAppPresentationStyle externallyManagedSideAppPresentationStyle() const override {
        return _layoutContext->externallyManagedSideAppPresentationStyle();
    }
    KSSideAppPresentationWidth externallyManagedSideAppWidth() const override {
        return _layoutContext->externallyManagedSideAppWidth();
    }

private:
    // Both pointers are const, so a pair stays together for life; another application or layout
    // takes a new object.
    const std::shared_ptr<KSApplication> _app;
    const std::shared_ptr<const KSMainDisplayLayoutContext> _layoutContext;
};
