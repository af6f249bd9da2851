#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <filesystem>

namespace orvane::test {

// Points the data folder at a fresh temporary folder (through APPDATA) for the lifetime of
// the object and restores the environment afterwards. The data folder itself
// (`folder()`) is not created: tests decide whether it exists.
class TempDataFolder {
public:
    TempDataFolder();
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    // The folder that APPDATA names, and the data folder inside it.
    std::filesystem::path appData() const;
    std::filesystem::path folder() const;
    // Creates the data folder and returns it.
    std::filesystem::path create() const;

private:
    QTemporaryDir m_dir;
    bool m_hadAppData;
    QByteArray m_oldAppData;
};

}  // namespace orvane::test
