#include "kestrinefoundation/KSFShimraWallpaperView.h"

#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "toolkit/TKLongPressGestureRecognizer.h"

std::shared_ptr<KSFShimraWallpaperView> KSFShimraWallpaperView::withFrameAndPlaybackDuration(const Rect& frame,
                                                                                             double duration) {
    auto view = std::make_shared<KSFShimraWallpaperView>(frame, duration);
    view->_makeGestureRecognizer();
    return view;
}

KSFShimraWallpaperView::KSFShimraWallpaperView(const Rect& frame, double duration) : TKView(frame), _duration(duration) {}

KSFShimraWallpaperView::~KSFShimraWallpaperView() {
    if (_playbackTimer) {
        _playbackTimer->invalidate();
    }
}

void KSFShimraWallpaperView::_makeGestureRecognizer() {
    const std::weak_ptr<KSFShimraWallpaperView> weakSelf = sharedFromThis<KSFShimraWallpaperView>();
    auto recognizer = std::make_shared<TKLongPressGestureRecognizer>(nullptr, [weakSelf](TKGestureRecognizer& press) {
        if (const auto self = weakSelf.lock()) {
            self->_pressChanged(press);
        }
    });
    recognizer->setMinimumPressDuration(kPressDuration);
    _gestureRecognizer = std::move(recognizer);
}

void KSFShimraWallpaperView::replaceGestureRecognizer() {
    const auto old = _gestureRecognizer;
    _makeGestureRecognizer();
    if (const auto delegate = shimraDelegate()) {
        delegate->shimraWallpaperViewDidReplaceGestureRecognizer(*this, old, _gestureRecognizer);
    }
}

void KSFShimraWallpaperView::_pressChanged(TKGestureRecognizer& recognizer) {
    switch (recognizer.state()) {
        case TKGestureRecognizerState::Began:
            if (_playbackState != Playing) {
                _setPlaybackState(Playing);
                const std::weak_ptr<KSFShimraWallpaperView> weakSelf = sharedFromThis<KSFShimraWallpaperView>();
                _playbackTimer = RunLoopTimer::withTimeInterval(_duration, false, [weakSelf](RunLoopTimer&) {
                    if (const auto self = weakSelf.lock()) {
                        self->_playbackTimer = nullptr;
                        self->_setInteracting(false);
                        self->_setPlaybackState(Finished);
                        self->_setPlaybackState(NotPlaying);
                    }
                });
                RunLoop::main().addTimerForMode(_playbackTimer, RunLoopMode::Common);
            }
            _setInteracting(true);
            break;
        case TKGestureRecognizerState::Ended:
        case TKGestureRecognizerState::Cancelled:
            _setInteracting(false);
            break;
        default:
            break;
    }
}

void KSFShimraWallpaperView::_setPlaybackState(std::int64_t state) {
    _playbackState = state;
    if (const auto delegate = shimraDelegate()) {
        delegate->shimraWallpaperViewPlaybackStateDidChange(*this);
    }
}

void KSFShimraWallpaperView::_setInteracting(bool interacting) {
    if (interacting == _interacting) {
        return;
    }
    _interacting = interacting;
    if (const auto delegate = shimraDelegate()) {
        delegate->shimraWallpaperViewIsInteractingDidChange(*this);
    }
}
