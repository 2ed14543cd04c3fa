// Breadcrumbs: the way back that an application brought to the front from
// another is offered in its status bar, whom it leads back to, and what
// taking it does.
#include "base/KSShellServices.h"
#include "scenes/KSMainDisplaySceneManager.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSDefaults.h"
#include "base/KSLog.h"
#include "icons/KSIconStrings.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "scenes/KSQuesaPresenter.h"
#include "scenes/KSSideAppState.h"
#include "applications/KSActivationSettings.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceDeactivatingEntity.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeScreenEntity.h"

#include "analytics/AnalyticsCounters.h"
#include "dispatch/DispatchQueue.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSWorkspaceDefaults.h"
#include "kestrineservices/KSSOpenApplicationOptions.h"
#include "sillwork/SWAuditToken.h"
#include "sillwork/SWEventQueueEvent.h"
#include "welkin/TKSystemNavigationAction.h"
#include "welkin/WKWorkspaceEventQueue.h"
#include "welkin/TKApplicationLaunchOptions.h"

#include <utility>

namespace {

// Compared with the source identifier of an escaped link: when the shell itself is the source, the
// breadcrumb leads to the placeholder instead of to an application.
constexpr std::string_view kShellBundleIdentifier = "com.orvane.kestrine";
constexpr std::string_view kStringTable = "Kestrine";
// In an application link.
constexpr std::string_view kAppLinkURLKey = "URL";
// Written into a copy of the link before its URL is opened; the value comes from
// _openStrategyForAppLinkState.
constexpr std::string_view kAppLinkOpenStrategyKey = "openStrategy";

// A null entity and an entity without an identifier both give the empty string, so callers can
// compare without null checks. Two absent applications therefore compare equal, which is why the
// callers test for empty where it matters.
std::string bundleIdentifierOf(const std::shared_ptr<KSWorkspaceApplication>& application) {
    return application && application->bundleIdentifier() ? *application->bundleIdentifier() : std::string();
}

std::string bundleIdentifierOf(const KSWorkspaceApplication& application) {
    return application.bundleIdentifier().value_or(std::string());
}

// The bundle identifier of the process that asked for the transition; empty when unknown.
std::string requesterBundleIdentifier(const KSWorkspaceTransitionRequest& request) {
    // The token may be null and the application controller may not exist yet; in both cases, as
    // for a pid that belongs to no known application, the requester counts as unknown.
    const std::shared_ptr<SWAuditToken>& token = request.auditToken();
    const std::shared_ptr<KSApplicationController> applications =
        KSShellServices::current().applications().applicationControllerIfExists();
    const std::shared_ptr<KSApplication> requester =
        token && applications ? applications->applicationWithPid(token->pid()) : nullptr;
    return requester ? requester->bundleIdentifier() : std::string();
}

// Strict about type: an integer 1 or the string "true" counts as false.
bool isTrueBoolean(const Value& value) { return value.isBoolean() && value.boolValue(false); }

// A missing URL and one that is not a string both come back empty, and the escape path tests for
// that before it sets the URL.
std::string appLinkURL(const Value& appLink) {
    const Value& url = appLink[kAppLinkURLKey];
    return url.isString() ? url.stringValue("") : std::string();
}

// The word becomes part of the counter's key, so each bundle identifier or fixed word passed in is
// counted separately.
void incrementCounter(std::string_view prefix, const std::string& word) {
    AnalyticsCounters::sharedInstance()->addValueForScalarKey(std::string(prefix) + word, 1);
}

} // namespace

// Extends the base's list by at most one action. The same action object is stored in the entity's
// activation settings, kept as the current one and returned to the caller, so all three see the
// same state.
std::vector<std::shared_ptr<WKSAction>> KSMainDisplaySceneManager::additionalActionsForApplicationWithTransitionContext(
    const std::shared_ptr<KSWorkspaceApplication>& application,
    const std::shared_ptr<KSWorkspaceApplicationTransitionContext>& context) {
    std::vector<std::shared_ptr<WKSAction>> actions =
        KSSceneManager::additionalActionsForApplicationWithTransitionContext(application, context);
    if (!application || !context) {
        return actions;
    }
    // Must come before a new action is stored, because the test reads the destination of the
    // action handed out earlier.
    if (_isActivatingPinnedBreadcrumbAppWithTransitionContext(*application, *context)) {
        // Invalidated before it is dropped, since the entity or the application it was given to
        // may still hold it after this manager lets go.
        if (_currentBreadcrumbNavigationAction && _currentBreadcrumbNavigationAction->isValid()) {
            _currentBreadcrumbNavigationAction->invalidate();
        }
        _currentBreadcrumbNavigationAction = nullptr;
    }
    // An earlier action that was not cleared above stays current when this transition earns no
    // breadcrumb.
    if (!_shouldBreadcrumbApplicationWithTransitionContext(*application, *context)) {
        return actions;
    }
    std::shared_ptr<TKSystemNavigationAction> action =
        _breadcrumbNavigationActionForApplicationWithTransitionContext(application, context);
    // From here the entity shares ownership of the action, so the action's handler must not hold
    // the entity strongly or neither would be freed.
    application->setObjectForActivationSetting(Value(std::static_pointer_cast<Object>(action)),
                                               kKSAppActivationSettingBreadcrumbNavigationAction);
    // The copy has to precede the push below, which moves the local pointer away and leaves it
    // null.
    _currentBreadcrumbNavigationAction = action;
    actions.push_back(std::move(action));
    return actions;
}

// True when the application that the current action leads back to is itself entering the side role
// and the layout being moved to shows the side application pinned. Without a current action it is
// false.
bool KSMainDisplaySceneManager::_isActivatingPinnedBreadcrumbAppWithTransitionContext(
    const KSWorkspaceApplication& application, KSWorkspaceApplicationTransitionContext& context) const {
    if (!_currentBreadcrumbNavigationAction ||
        _currentBreadcrumbNavigationAction->bundleIdForDestination(TKSystemNavigationAction::kDestinationPrevious) !=
            bundleIdentifierOf(application) ||
        application.layoutRole() != KSLayoutRole::Side) {
        return false;
    }
    // A layout state of another type casts to null and counts as not pinned.
    const auto target = std::dynamic_pointer_cast<KSMainDisplayLayoutState>(context.layoutState());
    return target && target->sideAppState() &&
           target->sideAppState()->presentationStyle() == KSSideAppPresentationStyle::Pinned;
}

// The tests run from strongest to weakest and the first that applies decides: the two defaults,
// the role the application takes, the camera on the lock screen, then the source of the
// activation. The origin worked out for the last group has to match what was on screen, unless a
// link is being escaped or search was visible.
bool KSMainDisplaySceneManager::_shouldBreadcrumbApplicationWithTransitionContext(
    const KSWorkspaceApplication& application, const KSWorkspaceApplicationTransitionContext& context) const {
    const std::shared_ptr<KSWorkspaceDefaults> defaults =
        KSShellServices::current().base().localDefaults()->workspaceDefaults();
    const std::string bundleIdentifier = bundleIdentifierOf(application);
    const std::string previousPrimary = bundleIdentifierOf(context.previousApplicationForLayoutRole(KSLayoutRole::Primary));
    // Tested first, so it wins when both defaults are set.
    if (defaults->neverBreadcrumb()) {
        return false;
    }
    // Skips the tests of role, request and source below. With nothing in front before, the
    // previous identifier is empty and differs from the application's, so the answer is still
    // true.
    if (defaults->alwaysBreadcrumb()) {
        return previousPrimary != bundleIdentifier;
    }
    const auto request = std::dynamic_pointer_cast<KSMainWorkspaceTransitionRequest>(context.request());
    // The application must be taking the primary role and not hold it already. The request test
    // also guards the dereference that follows; a request of another type has become null in the
    // cast.
    if (bundleIdentifierOf(context.applicationForLayoutRole(KSLayoutRole::Primary)) != bundleIdentifier ||
        previousPrimary == bundleIdentifier || !request) {
        return false;
    }
    const std::string requester = requesterBundleIdentifier(*request);
    const bool fromLocked = application.boolForActivationSetting(kKSAppActivationSettingFromLocked);
    const bool quesaVisible = application.boolForActivationSetting(kKSAppActivationSettingQuesaVisible);
    // Has to come before the banner and notification centre cases, both of which refuse an
    // activation from the locked device.
    if (fromLocked && requester == KSApplicationController::kCameraApplicationBundleIdentifier) {
        return true;
    }
    const KSActivationSource source = request->source();
    // A banner needs somewhere to go back to: either an application that was primary or visible
    // search.
    if (source == KSActivationSource::Banner || application.boolForActivationSetting(kKSAppActivationSettingFromBanner)) {
        return !fromLocked && (!previousPrimary.empty() || quesaVisible);
    }
    // Unlike for a banner, visible search is not enough here; an application must have been in
    // front.
    if (source == KSActivationSource::NotificationCenter || source == KSActivationSource::ControlCenter) {
        return !fromLocked && !previousPrimary.empty();
    }
    // Every source not listed here or handled above ends without a breadcrumb. Breadcrumb has to
    // stay in the list, as the request made for an escaped link carries it and would otherwise get
    // no way back.
    if (source != KSActivationSource::Quesa && source != KSActivationSource::WKSystemService &&
        source != KSActivationSource::Breadcrumb && source != KSActivationSource::Widget) {
        return false;
    }
    const bool fromSystemService = application.boolForActivationSetting(kKSAppActivationSettingFromSystemServiceRequest);
    const bool fromPellis = application.boolForActivationSetting(kKSAppActivationSettingFromPellis);
    const bool escaping = application.boolForActivationSetting(kKSAppActivationSettingEscapingAppLink);
    // Stays empty when none of the three flags is set. Then only visible search together with a
    // URL or link can still give a breadcrumb.
    std::string origin;
    // The flags are tried in this order, so a system service request decides the origin even if
    // another flag is set as well.
    if (fromSystemService) {
        const Value source = application.objectForActivationSetting(kKSAppActivationSettingSourceIdentifier);
        origin = source.isString() ? source.stringValue("") : std::string();
        // A source that was not among the applications on screen leads back to the primary one.
        if (!previousPrimary.empty() && !origin.empty() && !context.previousApplicationForBundleID(origin)) {
            origin = previousPrimary;
        }
        // A request that names no source is treated as coming from the application in front. If
        // there was none, the origin remains empty and cannot match below.
        if (origin.empty()) {
            origin = previousPrimary;
        }
    } else if (fromPellis) {
        origin = requester;
    } else if (escaping) {
        // Uses the same helper that later names the action's destination, so an escape is judged
        // by the place it would really lead to.
        origin = _breadcrumbBundleIdForApplicationWithTransitionContext(application, context);
    }
    // An application is not offered a way back to itself. This comes before the final test, so it
    // also overrides an escape and visible search.
    if (origin == bundleIdentifier) {
        return false;
    }
    const std::string previousSide = bundleIdentifierOf(context.previousApplicationForLayoutRole(KSLayoutRole::Side));
    const bool carriesLink = !application.objectForActivationSetting(kKSAppActivationSettingURL).isNull() ||
                             !application.objectForActivationSetting(kKSAppActivationSettingAppLink).isNull();
    // Example with A primary and B beside it: a system service request naming B keeps B as origin,
    // which matches the side role, so a breadcrumb is given. If it names C, which was not on
    // screen, the origin has become A and matches the primary role. The tests for empty keep an
    // unknown origin from matching an unoccupied role.
    return (!quesaVisible && !origin.empty() && origin == previousPrimary) ||
           (!quesaVisible && !origin.empty() && origin == previousSide) || escaping ||
           (quesaVisible && (fromSystemService || fromPellis || carriesLink));
}

// The first match wins: visible search, the camera as requester, the origin recorded in the link's
// state, the source recorded for an escape, then the application that was primary. The result may
// be empty.
std::string KSMainDisplaySceneManager::_breadcrumbBundleIdForApplicationWithTransitionContext(
    const KSWorkspaceApplication& application, const KSWorkspaceApplicationTransitionContext& context) const {
    if (application.boolForActivationSetting(kKSAppActivationSettingQuesaVisible)) {
        return std::string(kQuesaPlaceholderBundleIdentifier);
    }
    const std::shared_ptr<KSWorkspaceTransitionRequest> request = context.request();
    if (request && requesterBundleIdentifier(*request) == KSApplicationController::kCameraApplicationBundleIdentifier) {
        return std::string(KSApplicationController::kCameraApplicationBundleIdentifier);
    }
    // An origin carried by the link's state outranks the escape source and the primary
    // application; an empty one or one that is not a string falls through to them.
    const Value linkOrigin =
        application.objectForActivationSetting(kKSAppActivationSettingAppLinkState)[KSSApplicationLaunchOptionBreadcrumbBundleIdKey];
    if (linkOrigin.isString() && !linkOrigin.stringValue("").empty()) {
        return linkOrigin.stringValue("");
    }
    // Reads back what
    // _activateAppLinkWithAppLinkStateTransitionContextWasFromQuesaPreviousBreadcrumb stored. The
    // branch returns even when nothing was stored, so an escape does not fall back to the primary
    // application.
    if (application.boolForActivationSetting(kKSAppActivationSettingEscapingAppLink)) {
        const Value source = application.objectForActivationSetting(kKSAppActivationSettingBreadcrumbSourceIdentifier);
        const std::string origin = source.isString() ? source.stringValue("") : std::string();
        return origin == kShellBundleIdentifier ? std::string(kQuesaPlaceholderBundleIdentifier) : origin;
    }
    return bundleIdentifierOf(context.previousApplicationForLayoutRole(KSLayoutRole::Primary));
}

std::shared_ptr<TKSystemNavigationAction>
KSMainDisplaySceneManager::_breadcrumbNavigationActionForApplicationWithTransitionContext(
    const std::shared_ptr<KSWorkspaceApplication>& application,
    const std::shared_ptr<KSWorkspaceApplicationTransitionContext>& context) {
    const std::string breadcrumb = _breadcrumbBundleIdForApplicationWithTransitionContext(*application, *context);
    // The second test catches an escape whose recorded source was the shell or the placeholder,
    // where the visible flag need not be set.
    const bool fromQuesa = application->boolForActivationSetting(kKSAppActivationSettingQuesaVisible) ||
                           breadcrumb == kQuesaPlaceholderBundleIdentifier;

    TKSystemNavigationAction::Destinations destinations;
    TKSystemNavigationAction::DestinationContext back;
    back.bundleIdentifier = breadcrumb;
    // The placeholder identifier stands for search and not for an application, so its title comes
    // from the string table instead of the application controller.
    if (fromQuesa) {
        back.title = KSIconLocalizedStringFromTable("SYSTEM_SEARCH_TITLE", kStringTable);
    } else if (const std::shared_ptr<KSApplicationController> applications =
                   KSShellServices::current().applications().applicationControllerIfExists()) {
        const std::shared_ptr<KSWorkspaceApplication> origin =
            KSWorkspaceApplication::entityForApplication(applications->applicationWithBundleIdentifier(breadcrumb));
        // An origin that cannot be resolved leaves the title empty, but the destination is added
        // all the same.
        back.title = origin && origin->application() ? origin->application()->displayName() : std::string();
    }
    destinations[TKSystemNavigationAction::kDestinationPrevious] = back;
    const Value appLink = application->objectForActivationSetting(kKSAppActivationSettingAppLink);
    // The link destination exists only when the activation carries an application link. Its
    // address may still be empty if the link has no URL string.
    if (!appLink.isNull()) {
        TKSystemNavigationAction::DestinationContext link;
        link.url = appLinkURL(appLink);
        destinations[TKSystemNavigationAction::kDestinationLink] = link;
    }

    // Weak because the manager keeps the action, which keeps this handler: a strong pointer would
    // close the circle and the manager would never be destroyed.
    const std::weak_ptr<KSMainDisplaySceneManager> weakSelf = sharedFromThis<KSMainDisplaySceneManager>();
    const Value appLinkState = application->objectForActivationSetting(kKSAppActivationSettingAppLinkState);
    const std::shared_ptr<KSQuesaPresenter>& quesa = KSShellServices::current().scenes().quesaPresenter();
    // Read now and captured, so taking the breadcrumb presents search from the source that was
    // last when the action was made, whatever has happened since.
    const KSSearchPresentationSource quesaSource =
        quesa ? quesa->lastPresentationSource() : KSSearchPresentationSource::Initial;
    // The entity keeps the action among its settings: the handler holds
    // what it needs of the entity, and the context only weakly.
    const std::weak_ptr<KSWorkspaceApplicationTransitionContext> weakContext = context;
    return std::make_shared<TKSystemNavigationAction>(
        std::move(destinations), DispatchQueue::main(),
        [weakSelf, breadcrumb, fromQuesa, appLink, appLinkState, weakContext,
         quesaSource](const std::shared_ptr<const TKSystemNavigationActionResponse>& response) {
            const bool back = response->boolForSetting(TKSystemNavigationActionResponse::kBackSetting);
            const bool escape = response->boolForSetting(TKSystemNavigationActionResponse::kEscapeSetting);
            // Escape is tested first. An escape from an activation that came through search is
            // thus counted as "AppLinkEscape", and a plain way back to application A under A's own
            // identifier.
            const std::string word = escape      ? std::string("AppLinkEscape")
                                     : fromQuesa ? std::string("Quesa")
                                     : !breadcrumb.empty() ? breadcrumb
                                                           : std::string("Unknown");
            // A response with an error is only counted; nothing is activated.
            if (response->errorCode() != 0) {
                incrementCounter("com.orvane.kestrine.breadcrumb.ignored.", word);
                return;
            }
            incrementCounter("com.orvane.kestrine.breadcrumb.tapped.", word);
            // Locked after counting, so a tap is recorded even if the manager has gone by then.
            const std::shared_ptr<KSMainDisplaySceneManager> self = weakSelf.lock();
            if (!self) {
                return;
            }
            // Going back to search comes first because the placeholder is no application to
            // activate. The last branch takes everything that is neither this nor an escape.
            if (back && fromQuesa) {
                self->_presentQuesaFromSourceFromBreadcrumb(quesaSource, true);
            } else if (escape) {
                // The context may have been freed by now; the callee accepts null and then assumes
                // that no side application was known.
                self->_activateAppLinkWithAppLinkStateTransitionContextWasFromQuesaPreviousBreadcrumb(
                    appLink, appLinkState, weakContext.lock(), fromQuesa, breadcrumb);
            } else {
                self->_activateBreadcrumbApplication(KSWorkspaceApplicationForIdentifier(breadcrumb));
            }
        });
}

// Puts the presentation on the workspace's event queue and then requests a transition that clears
// both layout roles, so that search is not left over the application the user is leaving.
void KSMainDisplaySceneManager::_presentQuesaFromSourceFromBreadcrumb(KSSearchPresentationSource source,
                                                                      bool fromBreadcrumb) {
    const std::shared_ptr<KSMainWorkspace> workspace = KSShellServices::current().workspace().mainWorkspace();
    // The event may run at once or later. It captures plain values and looks up the presenter only
    // when it runs, so it depends on neither this call's locals nor a presenter that may have
    // gone.
    workspace->eventQueue()->executeOrAppendEvent(
        SWEventQueueEvent::eventWithNameHandler("presentQuesa", [source, fromBreadcrumb] {
            if (const std::shared_ptr<KSQuesaPresenter>& quesa =
                    KSShellServices::current().scenes().quesaPresenter()) {
                quesa->presentQuesaFromSourceFromBreadcrumb(source, fromBreadcrumb);
            }
        }));
    workspace->requestTransitionWithBuilder([](const KSMainWorkspace::Request& request) {
        request->setEventLabel("QuesaBreadcrumb");
        request->setSource(KSActivationSource::Breadcrumb);
        request->modifyApplicationContext([](KSWorkspaceApplicationTransitionContext& context) {
            // The home screen takes the primary role while the deactivating entity empties the
            // side role; setting only the first would leave a side application's place undecided
            // by this request.
            context.setEntityForLayoutRole(KSWorkspaceEntity::entity<KSWorkspaceHomeScreenEntity>(), KSLayoutRole::Primary);
            context.setEntityForLayoutRole(KSWorkspaceEntity::entity<KSWorkspaceDeactivatingEntity>(), KSLayoutRole::Side);
        });
    });
}

void KSMainDisplaySceneManager::_activateBreadcrumbApplication(const std::shared_ptr<KSApplication>& application) {
    // Reached when the breadcrumb is empty or names an application that the workspace cannot find,
    // for instance one removed after the action was handed out.
    if (!application) {
        KSLogCommon().info("The breadcrumb leads to no application of the workspace");
        return;
    }
    KSShellServices::current().workspace().mainWorkspace()->requestTransitionWithBuilder(
        [application](const KSMainWorkspace::Request& request) {
            request->setSource(KSActivationSource::Breadcrumb);
            request->setEventLabel("ActivateFromBreadcrumb: " + application->bundleIdentifier());
            request->modifyApplicationContext([application](
                                                  KSWorkspaceApplicationTransitionContext& context) {
                const std::shared_ptr<KSWorkspaceApplication> entity =
                    KSWorkspaceApplication::entityForApplication(application);
                // Marks the entity as activated by a breadcrumb, before it is given to the
                // context.
                entity->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromBreadcrumb);
                context.setActivatingApplication(entity);
            });
        });
}

// Opens the link's URL again with the strategy from the link's state, then shapes the resulting
// request: the application chosen to handle it is told where the user came from, and it is placed
// either in front or back at the side.
void KSMainDisplaySceneManager::_activateAppLinkWithAppLinkStateTransitionContextWasFromQuesaPreviousBreadcrumb(
    const Value& appLink, const Value& appLinkState, const std::shared_ptr<KSWorkspaceApplicationTransitionContext>& context,
    bool /*wasFromQuesa*/, const std::string& previousBreadcrumb) {
    // Works on a copy, because the value passed in belongs to the action's handler and must keep
    // its original strategy.
    Value link = appLink;
    link.set(std::string(kAppLinkOpenStrategyKey), Value(_openStrategyForAppLinkState(appLinkState)));
    const std::string url = appLinkURL(link);
    // Only the identifier is kept, so the request builder below does not depend on the old context
    // staying alive. Empty means no side application was known and rules out the side placement.
    const std::string previousSide =
        context ? bundleIdentifierOf(context->previousApplicationForLayoutRole(KSLayoutRole::Side)) : std::string();
    KSWorkspaceOpenURL(url, KSLaunchSource::Breadcrumb, false, [link, url, appLinkState, previousBreadcrumb,
                                    previousSide](const std::shared_ptr<KSMainWorkspaceTransitionRequest>& request) {
        request->setSource(KSActivationSource::Breadcrumb);
        request->setEventLabel("ActivateFromAppLinkEscape");
        // Captures by reference, so it must run while the enclosing builder and its copies of the
        // link, URL and identifiers still exist.
        request->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& escape) {
            // Opening the URL has already put the application that handles it in the primary role.
            // Without one the context is left as it is.
            const std::shared_ptr<KSWorkspaceApplication> handler = escape.applicationForLayoutRole(KSLayoutRole::Primary);
            if (!handler) {
                return;
            }
            // When the link's state asks for the browser without a URL, no URL is set and a
            // missing one is not logged.
            if (!isTrueBoolean(appLinkState[KSSApplicationLaunchOptionBrowserActivationWithNoURLKey])) {
                if (url.empty()) {
                    KSLogCommon().info("AppLink from escape button didn't contain an URL: %@", link);
                } else {
                    handler->setObjectForActivationSetting(Value(url), kKSAppActivationSettingURL);
                }
            }
            handler->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromBreadcrumb);
            handler->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingReverseAnimation);
            // This flag, together with the breadcrumb source set above, lets the handler earn a
            // breadcrumb of its own when its actions are gathered, so the user can return from the
            // link.
            handler->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingEscapingAppLink);
            // Collected completely before being stored, since the dictionary is moved into the
            // setting below and later additions would not reach the handler.
            Value::Dictionary launchOptions{{std::string(TKApplicationLaunchOptionsAppLinkOpenStrategyChangedKey), Value(true)}};
            if (isTrueBoolean(appLinkState[KSSApplicationLaunchOptionBrowserReuseTabKey])) {
                launchOptions[std::string(TKApplicationLaunchOptionsBrowserReuseTabKey)] = Value(true);
            }
            if (!previousBreadcrumb.empty()) {
                launchOptions[std::string(TKApplicationLaunchOptionsSourceApplicationKey)] = Value(previousBreadcrumb);
            }
            handler->setObjectForActivationSetting(Value(std::move(launchOptions)), kKSAppActivationSettingLaunchOptions);
            // Example: A was primary with B beside it, A's breadcrumb led to C, and B handles the
            // link. C then becomes primary and B remains at the side, so A gives way to its
            // origin. The test for empty keeps an unknown side application from matching a handler
            // without an identifier.
            if (!previousSide.empty() && bundleIdentifierOf(handler) == previousSide) {
                // The handler was beside the application the breadcrumb was
                // handed to: it stays beside the breadcrumb's origin.
                if (const std::shared_ptr<KSApplication> origin = KSWorkspaceApplicationForIdentifier(previousBreadcrumb)) {
                    escape.setEntityForLayoutRole(handler, KSLayoutRole::Side);
                    escape.setEntityForLayoutRole(KSWorkspaceApplication::entityForApplication(origin), KSLayoutRole::Primary);
                } else {
                    // The origin cannot be found, for example because the breadcrumb was the
                    // search placeholder, so the handler takes the primary role itself.
                    escape.setEntityForLayoutRole(handler, KSLayoutRole::Primary);
                }
                return;
            }
            // Read again by _breadcrumbBundleIdForApplicationWithTransitionContext, which makes
            // the handler's new breadcrumb lead to the earlier origin. With C as that origin, A's
            // link opened in B offers a way back to C and not to A.
            handler->setObjectForActivationSetting(Value(previousBreadcrumb), kKSAppActivationSettingBreadcrumbSourceIdentifier);
            escape.setActivatingApplication(handler);
        });
    });
}

std::int64_t KSMainDisplaySceneManager::_openStrategyForAppLinkState(const Value& appLinkState) {
    // A missing strategy or one that is not an integer gives 0; any integer is passed on without a
    // range check.
    const Value& strategy = appLinkState[KSSApplicationLaunchOptionUpdateAppLinkOpenStrategyKey];
    return strategy.isInteger() ? strategy.integerValue(0) : 0;
}
