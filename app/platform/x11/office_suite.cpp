/*
 * Tells an office suite's window by lower-casing each class name and testing how it begins:
 * "LibreOffice-Writer" matches, "my-soffice" does not, and one matching name is enough.
 */
#include "platform/x11/office_suite.h"

#include <algorithm>
#include <cctype>

namespace orvane {

bool isOfficeSuite(const std::string& instance, const std::string& windowClass) {
    const auto office = [](std::string name) {
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return name.rfind("libreoffice", 0) == 0 || name.rfind("soffice", 0) == 0;
    };
    return office(instance) || office(windowClass);
}

}  // namespace orvane
