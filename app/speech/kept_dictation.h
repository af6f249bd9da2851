#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "speech/dictation_result.h"

namespace orvane {

// A dictation that could not be completed, kept on disk so that it can be retried after a
// restart: its whole audio in "kept.pcm" and the progress already made in "kept.json",
// both directly in the data folder, for the account that made it. One at a time.
struct KeptDictation {
    std::string audio;  // 16-bit little-endian mono PCM at 16 kHz, from the first byte
    DictationProgress progress;
    // The identifier its save to the account is made with (see Outbox); empty in the files
    // of older versions.
    std::string id;
    // Its text was handed to the user (inserted, or offered for pasting): only filing it in
    // the outbox is left, which the next start does without offering it again. `progress`
    // then holds the whole result.
    bool delivered = false;

    // Writes both files. A file-system error removes both (the dictation then lives in
    // memory only) and is not passed on.
    static void save(const std::filesystem::path& folder, const std::string& uid, std::string_view audio,
                     const DictationProgress& progress, const std::string& id = {});
    // Rewrites "kept.json" only; a file-system error is ignored. Handed to the system without
    // waiting for the disk, as the journal's audio is: it is written on the way of a
    // dictation (each segment's progress, the mark of a text handed over), where a busy
    // disk's wait would hold up the recording or the text. A killed process loses none of
    // it; a power cut may bring back the previous description (the dictation is then
    // offered again, or resent from an earlier segment).
    static void update(const std::filesystem::path& folder, const std::string& uid, const DictationProgress& progress,
                       const std::string& id = {}, bool delivered = false);
    // Whether both files are there, whoever they belong to.
    static bool stored(const std::filesystem::path& folder);
    // The kept dictation of this account, or none. Files that are too old (7 days) or
    // cannot be read or are not JSON are removed; another account's files stay; a field
    // missing or of the wrong type raises FormatError and leaves the files.
    static std::optional<KeptDictation> load(const std::filesystem::path& folder, const std::string& uid);
    // Deletes both files, each when present; errors are ignored.
    static void clear(const std::filesystem::path& folder);

    static std::filesystem::path audioFile(const std::filesystem::path& folder) { return folder / "kept.pcm"; }
    static std::filesystem::path descriptionFile(const std::filesystem::path& folder) { return folder / "kept.json"; }
};

// The dictation under way, written to the kept-dictation files while it is recorded, so
// that a crash during recording or processing leaves it kept for the next start: the
// audio file is created and the description written (no progress yet) when the journal
// opens, each chunk is appended as it arrives, and the description is rewritten as
// segments complete. The appends and the descriptions go straight to the system (no
// buffering in the process) and are not synced to the disk: a killed process loses
// nothing, a power cut may lose the last seconds the system had not written yet.
class KeptJournal {
public:
    KeptJournal();
    ~KeptJournal();
    KeptJournal(const KeptJournal&) = delete;
    KeptJournal& operator=(const KeptJournal&) = delete;

    // Starts the files of a new dictation. False, and nothing written, when a dictation is
    // already kept in `folder` (by any account) or the files cannot be written.
    bool open(const std::filesystem::path& folder, const std::string& uid, const std::string& id);
    // Appends audio. A write error (a full disk) removes both files and ends the journal:
    // a half-written pair never remains.
    void append(std::string_view chunk);
    // Rewrites the description with the progress made so far.
    void update(const DictationProgress& progress);
    // Stops appending and lets the files go: they are now a kept dictation like any other,
    // or have been removed by the caller.
    void release();
    // Removes both files and ends the journal.
    void discard();

    // The files hold the dictation under way.
    bool active() const { return m_active; }

private:
    struct File;
    std::unique_ptr<File> m_file;
    std::filesystem::path m_folder;
    std::string m_uid, m_id;
    bool m_active = false;
};

}  // namespace orvane
