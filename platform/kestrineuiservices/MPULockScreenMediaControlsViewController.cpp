#include "kestrineuiservices/MPULockScreenMediaControlsViewController.h"

#include "audio/NowPlayingService.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKGradient.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLayer.h"
#include "welkin/WKApplicationInfo.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKProcess.h"
#include "welkin/WKProcessManager.h"

#include <algorithm>
#include <string>

namespace {

constexpr double kPlateCornerRadius = 13;
constexpr double kTitleTop = 18;
constexpr double kTitleHeight = 24;
constexpr double kArtistHeight = 20;
constexpr double kTransportSpacing = 84;
constexpr double kTransportBottomMargin = 16;
// The artwork is drawn once, when the controls first appear, at this size and stretched to wherever its host puts it.
constexpr Size kArtworkSize{300, 300};
constexpr double kArtworkScale = 2;
constexpr double kArtworkCornerRadius = 10;

// The name of the application the now-playing service reports, or nothing.
std::string nowPlayingApplicationName(std::int32_t pid) {
    const auto processes = WKProcessManager::sharedInstanceIfExists();
    const auto process = processes && pid > 0 ? processes->processForPID(pid) : nullptr;
    if (!process) {
        return {};
    }
    const auto library = WKApplicationLibrary::sharedInstanceIfExists();
    const auto info = library ? library->installedApplicationWithBundleIdentifier(process->bundleIdentifier()) : nullptr;
    return info && !info->displayName().empty() ? info->displayName() : process->name();
}

void addRoundedRect(TKGraphicsContext& context, const Rect& rect, double radius) {
    context.moveToPoint(Point{rect.minX() + radius, rect.minY()});
    context.addArcToPoint(Point{rect.maxX(), rect.minY()}, Point{rect.maxX(), rect.maxY()}, radius);
    context.addArcToPoint(Point{rect.maxX(), rect.maxY()}, Point{rect.minX(), rect.maxY()}, radius);
    context.addArcToPoint(Point{rect.minX(), rect.maxY()}, Point{rect.minX(), rect.minY()}, radius);
    context.addArcToPoint(Point{rect.minX(), rect.minY()}, Point{rect.maxX(), rect.minY()}, radius);
    context.closePath();
}

void addTriangle(TKGraphicsContext& context, const Point& tip, double width, double height, bool pointsRight) {
    const double back = pointsRight ? tip.x - width : tip.x + width;
    context.moveToPoint(tip);
    context.addLineToPoint(Point{back, tip.y - height / 2});
    context.addLineToPoint(Point{back, tip.y + height / 2});
    context.closePath();
}

// What plays has no picture of its own here: a warm square with a note on it.
std::shared_ptr<TKImage> makeArtworkImage() {
    return TKGraphicsContext::imageFromContextWithSizeScaleColorModelOpaqueMemoryPoolDrawing(
        kArtworkSize, kArtworkScale, TKBitmapColorModel::RGB, false, nullptr, [](TKGraphicsContext& context) {
            const Rect square{{0, 0}, kArtworkSize};
            context.saveGState();
            addRoundedRect(context, square, kArtworkCornerRadius);
            context.clip();
            const auto gradient = TKGradient::withColorsLocations(
                {TKColor::withRedGreenBlueAlpha(0.98, 0.42, 0.45, 1), TKColor::withRedGreenBlueAlpha(0.55, 0.16, 0.42, 1)});
            context.drawLinearGradient(*gradient, Point{0, 0}, Point{kArtworkSize.width, kArtworkSize.height}, true);
            context.restoreGState();
            // An eighth note: a tilted head, a stem and a flag.
            context.setFillColor(TKColor(1, 1));
            const Point head{128, 196};
            context.saveGState();
            context.translateCTM(head.x, head.y);
            context.rotateCTM(-0.35);
            context.addEllipseInRect(Rect{{-30, -21}, {60, 42}});
            context.fillPath();
            context.restoreGState();
            context.fillRect(Rect{{150, 86}, {10, 110}});
            context.moveToPoint(Point{150, 86});
            context.addCurveToPoint(Point{176, 98}, Point{200, 112}, Point{192, 150});
            context.addCurveToPoint(Point{188, 126}, Point{172, 118}, Point{160, 116});
            context.addLineToPoint(Point{160, 86});
            context.closePath();
            context.fillPath();
        });
}

} // namespace

// --- Transport buttons

MPUTransportButton::MPUTransportButton(Kind kind) : TKControl(Rect{{0, 0}, {kSide, kSide}}), _kind(kind) {
    setBackgroundColor(TKColor::clearColor());
}

void MPUTransportButton::setShowsPause(bool showsPause) {
    if (showsPause != _showsPause) {
        _showsPause = showsPause;
        setNeedsDisplay();
    }
}

void MPUTransportButton::setHighlighted(bool highlighted) {
    if (highlighted != isHighlighted()) {
        TKControl::setHighlighted(highlighted);
        setNeedsDisplay();
    }
}

void MPUTransportButton::drawRect(const Rect&) {
    const auto context = TKGraphicsGetCurrentContext();
    if (!context) {
        return;
    }
    const Rect area = bounds();
    const Point centre{area.midX(), area.midY()};
    context->setFillColor(TKColor(1, isHighlighted() ? 0.5 : 1));
    switch (_kind) {
    case Kind::PlayPause:
        if (_showsPause) {
            context->fillRect(Rect{{centre.x - 9, centre.y - 11}, {6, 22}});
            context->fillRect(Rect{{centre.x + 3, centre.y - 11}, {6, 22}});
        } else {
            addTriangle(*context, Point{centre.x + 11, centre.y}, 20, 24, true);
            context->fillPath();
        }
        break;
    case Kind::PreviousTrack:
    case Kind::NextTrack: {
        const bool right = _kind == Kind::NextTrack;
        const double direction = right ? 1 : -1;
        addTriangle(*context, Point{centre.x, centre.y}, 12, 16, right);
        context->fillPath();
        addTriangle(*context, Point{centre.x + direction * 12, centre.y}, 12, 16, right);
        context->fillPath();
        const double bar = right ? centre.x + 12 : centre.x - 15;
        context->fillRect(Rect{{bar, centre.y - 8}, {3, 16}});
        break;
    }
    }
}

// --- The controls

MPULockScreenMediaControlsViewController::MPULockScreenMediaControlsViewController()
    : _artworkView(std::make_shared<TKImageView>()) {}

MPULockScreenMediaControlsViewController::~MPULockScreenMediaControlsViewController() {
    if (_nowPlayingToken) {
        NotificationCenter::defaultCenter()->removeObserver(_nowPlayingToken);
    }
}

void MPULockScreenMediaControlsViewController::noteInteraction() {
    if (const auto delegate = _delegate.lock()) delegate->mediaControlsViewControllerDidReceiveInteractionEvent(*this);
}

void MPULockScreenMediaControlsViewController::loadView() {
    auto plate = std::make_shared<TKView>(Rect{});
    plate->setBackgroundColor(TKColor::withWhiteAlpha(1, 0.14));
    plate->layer()->setCornerRadius(kPlateCornerRadius);
    plate->setClipsToBounds(true);

    _titleLabel = std::make_shared<TKLabel>(Rect{});
    _titleLabel->setFont(TKFont::systemFontOfSizeWeight(17, TKFontWeightSemibold));
    _titleLabel->setTextColor(TKColor::whiteColor());
    _titleLabel->setTextAlignment(TKTextAlignment::Center);
    plate->addSubview(_titleLabel);

    _artistLabel = std::make_shared<TKLabel>(Rect{});
    _artistLabel->setFont(TKFont::systemFontOfSize(15));
    _artistLabel->setTextColor(TKColor::withWhiteAlpha(1, 0.6));
    _artistLabel->setTextAlignment(TKTextAlignment::Center);
    plate->addSubview(_artistLabel);

    const std::weak_ptr<MPULockScreenMediaControlsViewController> weakSelf =
        sharedFromThis<MPULockScreenMediaControlsViewController>();
    const auto makeButton = [&](MPUTransportButton::Kind kind, std::uint32_t command) {
        auto button = std::make_shared<MPUTransportButton>(kind);
        button->addTargetActionForControlEvents(
            nullptr,
            [weakSelf, command](TKControl&, TKEvent*) {
                if (const auto self = weakSelf.lock()) {
                    self->_sendCommand(command);
                }
            },
            TKControlEventTouchUpInside);
        plate->addSubview(button);
        return button;
    };
    _previousTrackButton = makeButton(MPUTransportButton::Kind::PreviousTrack, kCommandPreviousTrack);
    _playPauseButton = makeButton(MPUTransportButton::Kind::PlayPause, kCommandTogglePlayPause);
    _nextTrackButton = makeButton(MPUTransportButton::Kind::NextTrack, kCommandNextTrack);
    setView(std::move(plate));
    _updateFromNowPlaying();
}

void MPULockScreenMediaControlsViewController::viewWillLayoutSubviews() {
    TKViewController::viewWillLayoutSubviews();
    const Rect bounds = view()->bounds();
    const double lineWidth = std::max(0.0, bounds.size.width - 32);
    _titleLabel->setFrame(Rect{{bounds.minX() + 16, bounds.minY() + kTitleTop}, {lineWidth, kTitleHeight}});
    _artistLabel->setFrame(
        Rect{{bounds.minX() + 16, bounds.minY() + kTitleTop + kTitleHeight}, {lineWidth, kArtistHeight}});
    const double row = bounds.maxY() - kTransportBottomMargin - MPUTransportButton::kSide;
    const double middle = bounds.midX() - MPUTransportButton::kSide / 2;
    _previousTrackButton->setFrame(Rect{{middle - kTransportSpacing, row}, {MPUTransportButton::kSide, MPUTransportButton::kSide}});
    _playPauseButton->setFrame(Rect{{middle, row}, {MPUTransportButton::kSide, MPUTransportButton::kSide}});
    _nextTrackButton->setFrame(Rect{{middle + kTransportSpacing, row}, {MPUTransportButton::kSide, MPUTransportButton::kSide}});
}

void MPULockScreenMediaControlsViewController::viewWillAppear(bool animated) {
    TKViewController::viewWillAppear(animated);
    // The artwork is a picture of 1.4 MB: drawn when the controls first show,
    // not when the cover that may show them is made at boot.
    if (!_artworkView->image()) {
        _artworkView->setImage(makeArtworkImage());
    }
    _setFollowingNowPlaying(true);
}

void MPULockScreenMediaControlsViewController::viewDidDisappear(bool animated) {
    TKViewController::viewDidDisappear(animated);
    _setFollowingNowPlaying(false);
}

void MPULockScreenMediaControlsViewController::_setFollowingNowPlaying(bool following) {
    if (following == _following) {
        return;
    }
    _following = following;
    const auto center = NotificationCenter::defaultCenter();
    if (!following) {
        center->removeObserver(_nowPlayingToken);
        _nowPlayingToken = nullptr;
        return;
    }
    const std::weak_ptr<MPULockScreenMediaControlsViewController> weakSelf =
        sharedFromThis<MPULockScreenMediaControlsViewController>();
    _nowPlayingToken = center->addObserverForName(std::string(NowPlayingService::kDidChangeNotification), nullptr,
                                                  nullptr, [weakSelf](const Notification&) {
                                                      if (const auto self = weakSelf.lock()) {
                                                          self->_updateFromNowPlaying();
                                                      }
                                                  });
    _updateFromNowPlaying();
}

void MPULockScreenMediaControlsViewController::_updateFromNowPlaying() {
    if (!_titleLabel) {
        return;
    }
    const NowPlayingState& state = NowPlayingService::current()->state();
    const NowPlayingInfo reported = state.info.value_or(NowPlayingInfo{});
    const std::string title = reported.title.value_or(std::string());
    _titleLabel->setText(title.empty() ? nowPlayingApplicationName(state.applicationPID) : title);
    _artistLabel->setText(reported.artist.value_or(std::string()));
    _playPauseButton->setShowsPause(state.applicationIsPlaying);
}

void MPULockScreenMediaControlsViewController::_sendCommand(std::uint32_t command) {
    noteInteraction();
    NowPlayingService::current()->sendCommand(command);
}
