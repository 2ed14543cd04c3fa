#include "base/KSPercentFormatting.h"

#include "foundation/NumberFormatter.h"

#include <string_view>

std::string KSFormattedPercentStringForNumber(double number) {
    NumberFormatter formatter;
    formatter.setNumberStyle(NumberFormatter::Style::Percent);
    return KSFormattedPercentStringWithFormatter(formatter, number);
}

std::string KSFormattedPercentStringWithFormatter(const NumberFormatter& formatter, double number) {
    const std::string text = formatter.stringFromNumber(number);
    constexpr std::string_view kLeftToRightEmbedding = "\u202A";
    constexpr std::string_view kRightToLeftEmbedding = "\u202B";
    constexpr std::string_view kPopDirectionalFormatting = "\u202C";
    const std::string_view embedding =
        text.find('%') != std::string::npos ? kLeftToRightEmbedding : kRightToLeftEmbedding;
    return std::string(embedding) + text + std::string(kPopDirectionalFormatting);
}
