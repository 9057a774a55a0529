#include <charconv>
#include <cmath>
#include <string>

#include "frame/AppContext.h"

std::wstring DoubleToText(double value)
{
    // Words, not the two letters that cutting "nan" or "inf" would leave.
    if (std::isnan(value))
        return L"nan";
    if (std::isinf(value))
        return value < 0 ? L"-inf" : L"inf";
    // Ten decimals with a point whatever the C locale says; the largest double
    // has 309 integer digits.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 10);
    std::wstring text(buffer, result.ptr);
    text.pop_back();  // the tenth decimal
    while (!text.empty() && text.back() == L'0')
        text.pop_back();
    if (!text.empty() && text.back() == L'.')
        text.pop_back();
    return text;
}
