#pragma once

#include "foundation/Object.h"

#include <memory>

class KSWindow;
class TKScreen;
class TKView;

// Where the icon animations of one chain of folder controllers take place:
// the screen, the window the animators use, and the view that takes icons
// when no better container exists. Immutable.
class KSFolderControllerAnimationContext final : public Object {
public:
    static std::shared_ptr<KSFolderControllerAnimationContext>
    contextWithScreenAnimationWindowFallbackIconContainer(std::shared_ptr<TKScreen> screen,
                                                          std::shared_ptr<KSWindow> animationWindow,
                                                          std::shared_ptr<TKView> fallbackIconContainer) {
        return std::make_shared<KSFolderControllerAnimationContext>(std::move(screen), std::move(animationWindow),
                                                                    std::move(fallbackIconContainer));
    }

    KSFolderControllerAnimationContext(std::shared_ptr<TKScreen> screen, std::shared_ptr<KSWindow> animationWindow,
                                       std::shared_ptr<TKView> fallbackIconContainer)
        : _screen(std::move(screen)), _animationWindow(std::move(animationWindow)),
          _fallbackIconContainer(std::move(fallbackIconContainer)) {}

    const std::shared_ptr<TKScreen>& screen() const { return _screen; }
    const std::shared_ptr<KSWindow>& animationWindow() const { return _animationWindow; }
    const std::shared_ptr<TKView>& fallbackIconContainer() const { return _fallbackIconContainer; }

private:
    const std::shared_ptr<TKScreen> _screen;
    const std::shared_ptr<KSWindow> _animationWindow;
    const std::shared_ptr<TKView> _fallbackIconContainer;
};
