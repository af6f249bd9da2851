#pragma once

#include <string>
#include <string_view>

namespace orvane {

// UTF-8 <-> UTF-16 conversion at the edge of the Win32 API. Invalid input converts with
// U+FFFD replacement characters rather than failing.
std::wstring toWide(std::string_view utf8);
std::string toUtf8(std::wstring_view utf16);

}  // namespace orvane
