#pragma once

// What every fuzz target shares: a private data folder (through APPDATA) and a Qt
// application object for the parts that need one, both made once per process.

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/data_folder.h"

namespace orvane::fuzz {

inline std::filesystem::path dataFolderForFuzzing() {
    static QTemporaryDir dir;
    static const bool set = [] {
        qputenv("APPDATA", dir.path().toUtf8());
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        static QGuiApplication app(argc, argv);
        return true;
    }();
    (void)set;
    const auto folder = dataFolder();
    std::filesystem::create_directories(folder);
    return folder;
}

inline void writeFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

inline std::string bytes(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace orvane::fuzz
