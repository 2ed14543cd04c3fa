#include "banners/KSBulletinAlertSuppression.h"

namespace {
std::function<bool(const TDBulletin&)>& handler() {
    static std::function<bool(const TDBulletin&)> answer;
    return answer;
}
} // namespace

bool KSBulletinShouldSuppressAlertForBulletin(const TDBulletin& bulletin) {
    return handler() ? handler()(bulletin) : false;
}

void KSSetBulletinAlertSuppressionHandler(std::function<bool(const TDBulletin&)> answer) {
    handler() = std::move(answer);
}
