/*
 * Redirects APPDATA to a temporary folder for code that looks up the data folder, and puts the old
 * state back on destruction.
 */
#include "support/temp_data_folder.h"

#include "core/data_folder.h"

namespace orvane::test {

// Whether APPDATA was set is kept apart from its value, because an unset variable also reads as an
// empty array.
TempDataFolder::TempDataFolder()
    : m_hadAppData(qEnvironmentVariableIsSet("APPDATA")), m_oldAppData(qgetenv("APPDATA")) {
    qputenv("APPDATA", m_dir.path().toUtf8());
}

TempDataFolder::~TempDataFolder() {
    if (m_hadAppData)
        qputenv("APPDATA", m_oldAppData);
    else
        qunsetenv("APPDATA");
}

std::filesystem::path TempDataFolder::appData() const { return toPath(m_dir.path()); }

std::filesystem::path TempDataFolder::folder() const { return dataFolder(); }

std::filesystem::path TempDataFolder::create() const {
    std::filesystem::create_directories(folder());
    return folder();
}

}  // namespace orvane::test
