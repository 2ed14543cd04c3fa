/*
 * Holds the application's preferred text size and turns size names into steps from Large. The
 * setter uses that same lookup as its validity check, so only names in the table are ever stored
 * by it. Changes are announced through the default notification centre.
 */
#include "toolkit/TKContentSizeCategory.h"

#include "foundation/Logger.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <array>

namespace {

// The order carries meaning, as a name's position gives its step count. A size inserted before
// Large has to move kLargeIndex too, or the assertion below stops the build.
constexpr std::array kSmallestFirst{
    TKContentSizeCategoryExtraSmall,
    TKContentSizeCategorySmall,
    TKContentSizeCategoryMedium,
    TKContentSizeCategoryLarge,
    TKContentSizeCategoryExtraLarge,
    TKContentSizeCategoryExtraExtraLarge,
    TKContentSizeCategoryExtraExtraExtraLarge,
};
constexpr int kLargeIndex = 3;
static_assert(kSmallestFirst[kLargeIndex] == TKContentSizeCategoryLarge);

// The application's category, a registry singleton so that each test starts at Large.
struct PreferredCategory {
    std::string category{TKContentSizeCategoryLarge};

    static std::shared_ptr<PreferredCategory> shared() {
        return SharedInstance<PreferredCategory>::get([] { return std::make_shared<PreferredCategory>(); });
    }
};

} // namespace

std::optional<int> TKContentSizeCategoryStepsFromLarge(std::string_view category) {
    for (std::size_t index = 0; index < kSmallestFirst.size(); ++index) {
        if (kSmallestFirst[index] == category) {
            // The first entry gives 0 - 3 = -3, Large gives 0 and the last gives 6 - 3 = 3.
            return static_cast<int>(index) - kLargeIndex;
        }
    }
    return std::nullopt;
}

std::string TKPreferredContentSizeCategory() {
    return PreferredCategory::shared()->category;
}

bool TKSetPreferredContentSizeCategory(std::string_view category) {
    if (!TKContentSizeCategoryStepsFromLarge(category)) {
        Logger::forSubsystemCategory("com.orvane.toolkit", "Font")
            .error("No content-size category is named \"%s\"", std::string(category));
        return false;
    }
    const auto preferred = PreferredCategory::shared();
    if (preferred->category != category) {
        // Stored before the post, so an observer that reads the preferred category gets the new
        // one.
        preferred->category = std::string(category);
        NotificationCenter::defaultCenter()->post(std::string(TKContentSizeCategoryDidChangeNotification));
    }
    return true;
}
