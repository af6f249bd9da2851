#pragma once

#include <string>

namespace orvane {

// Whether a window's class names (WM_CLASS instance and class) are LibreOffice's: it collects
// typed characters and inserts them later, and it keeps a copy of what it put on the
// clipboard until it has asked the next owner what it holds.
bool isOfficeSuite(const std::string& instance, const std::string& windowClass);

}  // namespace orvane
