// The recording page's playback copy while a player still holds it open, as Windows' media
// player does for a moment after it is released: Windows refuses to delete or replace such a
// file, and the next page must not depend on it being gone.
#include <filesystem>
#include <fstream>

#include "panel/recordings/playback_file.h"
#include "win_test.h"

using namespace orvane;
namespace fs = std::filesystem;

namespace {

// A fresh folder under the prefix's temporary folder, removed with the object.
struct Folder {
    fs::path path = fs::temp_directory_path() / ("orvane_playback_" + std::to_string(GetCurrentProcessId()));
    Folder() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

void write(const fs::path& file) { std::ofstream(file, std::ios::binary) << "RIFF"; }

// Opened as a media player opens a file it plays: shared for reading only.
orvane::UniqueHandle holdOpen(const fs::path& file) {
    return orvane::UniqueHandle(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace

WIN_TEST(aFileStillOpenIsLeftAndTheNextPageTakesAnotherName) {
    Folder folder;
    write(folder.path / "ecoute.wav");
    CHECK_EQ(PlaybackFile::choose(folder.path, ".wav"), folder.path / "ecoute.wav");
    CHECK(!fs::exists(folder.path / "ecoute.wav"));

    write(folder.path / "ecoute.wav");
    {
        const orvane::UniqueHandle player = holdOpen(folder.path / "ecoute.wav");
        CHECK(player.get() != INVALID_HANDLE_VALUE);
        CHECK(!PlaybackFile::remove(folder.path / "ecoute.wav"));
        const fs::path next = PlaybackFile::choose(folder.path, ".wav");
        CHECK_EQ(next, folder.path / "ecoute.1.wav");
        // The next page's download lands under its own name beside the held file.
        write(fs::path(next) += ".download");
        fs::rename(fs::path(next) += ".download", next);
        CHECK(fs::exists(next));
    }
    CHECK(PlaybackFile::remove(folder.path / "ecoute.wav"));
}

WIN_TEST(leftoversGoAtTheNextStart) {
    Folder folder;
    write(folder.path / "ecoute.wav");
    write(folder.path / "ecoute.3.m4a");
    write(folder.path / "ecouter.wav");
    write(folder.path / "config.json");
    fs::create_directories(folder.path / "ecoute.folder");
    PlaybackFile::removeLeftovers(folder.path);
    CHECK(!fs::exists(folder.path / "ecoute.wav"));
    CHECK(!fs::exists(folder.path / "ecoute.3.m4a"));
    CHECK(fs::exists(folder.path / "ecouter.wav"));
    CHECK(fs::exists(folder.path / "config.json"));
    CHECK(fs::is_directory(folder.path / "ecoute.folder"));
}
