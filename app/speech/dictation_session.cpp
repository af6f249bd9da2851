/*
 * Cuts a running stream of dictated audio into segments, uploads each while it is still being
 * spoken, and turns the transcripts into ordered, formatted results. addAudio feeds the open
 * segment until m_levels calls it done; _close then starts process for it and _newSegment opens
 * the next upload. Uploads may overlap, but each result waits for the one before, whose text goes
 * to the formatter. finish closes or drops the last segment and gathers the results. Closed
 * segments share state through Shared, which has no lock, so calls and callbacks must not run at
 * the same time.
 */
#include "speech/dictation_session.h"

#include <chrono>
#include <vector>

namespace orvane {

using Clock = std::chrono::steady_clock;

// What the session shares with the processing of its closed segments, which may outlive it.
struct DictationSession::Shared {
    Uploads client;
    Formatter format;
    CommandTest isCommand;
    ErrorHandler onError;
    std::function<void()> onProgress;
    bool command = false;
    bool failed = false;
    std::size_t resumed = 0;  // segments taken over from an earlier session
    std::vector<Future<SegmentResult>> results;
    std::vector<SegmentResult> completed;
    std::int64_t bytes = 0;
    std::exception_ptr firstError;  // of the first segment result that failed

    // Passes on the first error alone, and none after abort, which sets failed. An exception from
    // the handler is swallowed so that it cannot escape into the callback that reported the error.
    void report(std::exception_ptr error) {
        if (failed) return;
        failed = true;
        if (!onError) return;
        try {
            onError(error);
        } catch (...) {
        }
    }
};

struct DictationSession::OpenSegment {
    Future<std::shared_ptr<LiveUpload>> upload;
    std::vector<std::string> pending;
    std::shared_ptr<LiveUpload> live;
    std::int64_t bytes = 0;
    bool dropped = false;

    // Reached from both _newSegment's callback and process, in either order; the test of live
    // makes the second call do nothing, so the buffered audio is sent once.
    void becameOpen(std::shared_ptr<LiveUpload> u) {
        if (live || dropped) return;
        for (const auto& chunk : pending) u->add(chunk);
        pending.clear();
        pending.shrink_to_fit();
        live = std::move(u);
    }
};

namespace {

bool blank(const std::string& text) { return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }

std::int64_t msSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

Future<SegmentResult> process(std::shared_ptr<DictationSession::Shared> shared,
                              std::shared_ptr<DictationSession::OpenSegment> segment,
                              std::optional<Future<SegmentResult>> previousResult, bool continues) {
    const auto started = Clock::now();
    auto upload = co_await segment->upload;
    segment->becameOpen(upload);
    const SpeechResult heard = co_await upload->finish();
    segment.reset();
    const std::int64_t transcribeMs = msSince(started);

    std::optional<SegmentResult> previous;
    // Waiting for the previous result only after the transcript lets transcriptions overlap while
    // formatting goes in audio order. A failure there is rethrown here, so the segments after a
    // failed one fail too.
    if (previousResult) previous = co_await *previousResult;

    // Only the first segment of a dictation that was not resumed can make it a command; later
    // segments then skip the formatter.
    if (!previous && shared->resumed == 0 && shared->isCommand && shared->isCommand(heard.text)) shared->command = true;

    std::string text = heard.llmResponse.value_or(heard.text);
    if (!shared->command && !blank(heard.text)) {
        // Arguments built before the await: temporaries inside a co_await expression are
        // not safe with every compiler we build with.
        std::optional<std::string> previousText;
        if (previous) previousText = previous->text;
        auto formatted = shared->format(heard.text, heard.audioDurationMs, std::move(previousText), continues);
        text = co_await formatted;
    }
    // With the transcript at 800 ms and the end at 1500 ms, formatMs is 700, including any wait
    // for the previous segment.
    co_return SegmentResult{heard.text, std::move(text), heard.audioDurationMs, transcribeMs,
                            msSince(started) - transcribeMs};
}

}  // namespace

DictationSession::DictationSession(Uploads client, Formatter format, CommandTest isCommand, ErrorHandler onError,
                                   DictationProgress after)
    : m_shared(std::make_shared<Shared>()) {
    m_shared->client = std::move(client);
    m_shared->format = std::move(format);
    m_shared->isCommand = std::move(isCommand);
    m_shared->onError = std::move(onError);
    m_shared->command = after.command;
    m_shared->bytes = after.bytes;
    m_shared->resumed = after.segments.size();
    // Resumed segments enter as finished results, so that the next segment gets the last one's
    // text and its index matches the size of completed.
    for (const auto& segment : after.segments) m_shared->results.push_back(Future<SegmentResult>::ready(segment));
    m_shared->completed = std::move(after.segments);
    _newSegment();
}

DictationSession::~DictationSession() {
    if (m_segment) _drop(std::exchange(m_segment, nullptr));
}

void DictationSession::_newSegment() {
    auto segment = std::make_shared<OpenSegment>();
    m_segment = segment;
    auto shared = m_shared;
    try {
        segment->upload = m_shared->client();
    } catch (...) {
        // A throw from client() becomes a failed future and so reaches report by the same path as
        // an upload that fails later.
        segment->upload = Future<std::shared_ptr<LiveUpload>>::failed(std::current_exception());
    }
    std::weak_ptr<OpenSegment> weak = segment;
    auto upload = segment->upload;
    upload.then([upload, weak, shared] {
        if (upload.hasError()) {
            shared->report(upload.error());
            return;
        }
        auto live = upload.get();
        live->onBroken([shared](std::exception_ptr error) { shared->report(error); });
        if (auto s = weak.lock()) s->becameOpen(live);
    });
}

void DictationSession::addAudio(std::string_view chunk) {
    if (m_finishing || m_aborted) return;
    if (!m_segment) _newSegment();
    m_segment->bytes += std::int64_t(chunk.size());
    if (m_segment->live)
        m_segment->live->add(chunk);
    else
        m_segment->pending.emplace_back(chunk);

    m_levels.add(chunk);
    if (m_levels.segmentDone(m_segment->bytes)) {
        _close(true);
        _newSegment();
        m_levels.newSegment();
    }
}

void DictationSession::_close(bool continues) {
    auto segment = std::exchange(m_segment, nullptr);
    auto& results = m_shared->results;
    std::optional<Future<SegmentResult>> previous;
    if (!results.empty()) previous = results.back();
    const std::size_t index = results.size();
    const std::int64_t bytes = segment->bytes;
    auto result = process(m_shared, std::move(segment), previous, continues);
    results.push_back(result);
    auto shared = m_shared;
    result.then([result, shared, index, bytes] {
        if (result.hasError()) {
            if (!shared->firstError) shared->firstError = result.error();
            shared->report(result.error());
            return;
        }
        // completed must have no gap, since bytes counts the audio from the start that it covers;
        // a result after a failed one is left out.
        if (index != shared->completed.size()) return;
        shared->completed.push_back(result.get());
        shared->bytes += bytes;
        if (shared->onProgress) shared->onProgress();
    });
}

void DictationSession::_drop(std::shared_ptr<OpenSegment> segment) {
    segment->dropped = true;
    segment->pending.clear();
    // The upload may not be open yet; the callback aborts it once it is, and a failed one needs
    // nothing.
    auto upload = segment->upload;
    upload.then([upload] {
        if (!upload.hasError()) upload.get()->abort();
    });
}

void DictationSession::onProgress(std::function<void()> handler) { m_shared->onProgress = std::move(handler); }

DictationProgress DictationSession::progress() const {
    return DictationProgress{m_shared->completed, m_shared->bytes, m_shared->command};
}

Future<DictationResult> DictationSession::finish() {
    if (m_finishing) throw StateError("the dictation is already finishing");
    m_finishing = true;
    if (auto segment = std::exchange(m_segment, nullptr)) {
        const std::int64_t ms = segment->bytes / LevelTracker::bytesPerMs;
        // The first segment is kept however short, so even a tiny recording is transcribed.
        const bool keep =
            m_shared->results.empty() || ms >= shortestTailMs || (m_levels.heard() && ms >= shortestSpokenTailMs);
        if (keep) {
            m_segment = std::move(segment);
            _close(false);
        } else {
            _drop(std::move(segment));
        }
    }
    auto shared = m_shared;
    // Copied to the coroutine's frame: the code after a co_await uses no member, so the session
    // may be destroyed while results are awaited.
    const auto results = shared->results;
    DictationResult outcome;
    for (const auto& result : results) {
        try {
            outcome.segments.push_back(co_await result);
        } catch (...) {
            if (!shared->firstError) shared->firstError = std::current_exception();
        }
    }
    if (shared->firstError) std::rethrow_exception(shared->firstError);
    outcome.command = shared->command;
    co_return outcome;
}

void DictationSession::abort() {
    m_aborted = true;
    m_shared->failed = true;
    if (m_segment) _drop(std::exchange(m_segment, nullptr));
}

}  // namespace orvane
