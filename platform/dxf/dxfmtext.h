// The plain text of multiline text contents: formatting codes taken out,
// paragraph breaks as line breaks, stacked fractions as "a/b", "\U+XXXX"
// escapes as their characters.
#pragma once
#include <string>

namespace cadhost {
namespace dxf {

std::wstring PlainMText(const std::wstring& contents);
// Single-line text: "\U+XXXX" escapes and the %%d, %%p, %%c symbols as characters.
std::wstring PlainText(const std::wstring& text);

}  // namespace dxf
}  // namespace cadhost
