/*
 * Records 16-bit mono audio from a PulseAudio source. PulseAudio's callbacks run on the mainloop's
 * own thread with its lock held; they gather chunks in m_ready and post delivery and ending to the
 * thread of m_receiver. start() connects, picks a source, waits until the stream is ready and only
 * then puts it in m_stream, which makes it visible to read(). An ending, whether asked for or
 * caused by a lost microphone, goes through end(), which delivers the remaining audio before it
 * calls the end handler.
 */
#include "platform/x11/pulse_audio_recorder.h"

#include <QMetaObject>
#include <algorithm>

#include "platform/platform_error.h"

namespace orvane {

namespace {

Future<void> failed(PlatformError::Kind kind, const std::string& message) {
    return Future<void>::failed(std::make_exception_ptr(PlatformError(kind, message)));
}

// Filled on the mainloop thread while sources() waits. It lives on the caller's stack, so the
// caller may not return before the operation has finished.
struct SourceList {
    std::vector<std::pair<std::string, std::string>> sources;  // name, description
    std::string defaultName;
    pa_threaded_mainloop* loop;
};

}  // namespace

// A loop that does not start is dropped: a null m_loop then means an empty device list and a
// failing start().
PulseAudioRecorder::PulseAudioRecorder() : m_loop(pa_threaded_mainloop_new()), m_receiver(std::make_unique<QObject>()) {
    if (m_loop && pa_threaded_mainloop_start(m_loop.get()) < 0) m_loop.reset();
}

// Stopping the loop first ends its thread, so no callback can run while the stream, its context
// and the loop go, each before what it depends on.
PulseAudioRecorder::~PulseAudioRecorder() {
    if (!m_loop) return;
    pa_threaded_mainloop_stop(m_loop.get());
    m_stream.reset();
    m_context.reset();
    m_loop.reset();
}

// Call with the mainloop lock held. A ready context is reused; one that has failed is replaced, so
// a restarted server is found again.
bool PulseAudioRecorder::connected() {
    if (m_context && pa_context_get_state(m_context.get()) == PA_CONTEXT_READY) return true;
    m_context.reset();
    if (!m_loop) return false;
    m_context.reset(pa_context_new(pa_threaded_mainloop_get_api(m_loop.get()), "orvane"));
    if (!m_context) return false;
    pa_context_set_state_callback(
        m_context.get(),
        [](pa_context*, void* loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0); },
        m_loop.get());
    if (pa_context_connect(m_context.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        m_context.reset();
        return false;
    }
    // The wait gives up the lock while it sleeps. Any signal on this loop can end it, so the state
    // is read afresh each time.
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(m_context.get());
        if (state == PA_CONTEXT_READY) break;
        if (!PA_CONTEXT_IS_GOOD(state)) {
            m_context.reset();
            return false;
        }
        pa_threaded_mainloop_wait(m_loop.get());
    }
    // A removed microphone ends the stream that records it.
    pa_context_set_subscribe_callback(
        m_context.get(),
        [](pa_context*, pa_subscription_event_type_t event, std::uint32_t index, void* self) {
            auto* recorder = static_cast<PulseAudioRecorder*>(self);
            if ((event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) != PA_SUBSCRIPTION_EVENT_SOURCE ||
                (event & PA_SUBSCRIPTION_EVENT_TYPE_MASK) != PA_SUBSCRIPTION_EVENT_REMOVE || !recorder->m_stream ||
                index != recorder->m_sourceIndex)
                return;
            // The number is taken now, so a notice that runs after a new recording has begun does
            // not end that one.
            const std::uint64_t stream = recorder->m_streamNumber;
            recorder->post([recorder, stream] { recorder->end(stream, "the microphone was disconnected"); });
        },
        this);
    Operation(pa_context_subscribe(m_context.get(), PA_SUBSCRIPTION_MASK_SOURCE, nullptr, nullptr));
    return true;
}

// Needs the lock held. A null operation returns at once and leaves the caller's result as it was.
void PulseAudioRecorder::wait(Operation operation) {
    while (operation && pa_operation_get_state(operation.get()) == PA_OPERATION_RUNNING)
        pa_threaded_mainloop_wait(m_loop.get());
}

// Puts the default source first, which start() relies on: a, b, c with default b becomes b, a, c.
// If the default is a monitor it is left out, and the first listed source leads.
std::vector<PulseAudioRecorder::Source> PulseAudioRecorder::sources() {
    SourceList list{{}, {}, m_loop.get()};
    wait(Operation(pa_context_get_server_info(
        m_context.get(),
        [](pa_context*, const pa_server_info* info, void* data) {
            auto* list = static_cast<SourceList*>(data);
            if (info && info->default_source_name) list->defaultName = info->default_source_name;
            pa_threaded_mainloop_signal(list->loop, 0);
        },
        &list)));
    wait(Operation(pa_context_get_source_info_list(
        m_context.get(),
        [](pa_context*, const pa_source_info* info, int last, void* data) {
            auto* list = static_cast<SourceList*>(data);
            // The monitors of the outputs are no microphones.
            if (!last && info && info->monitor_of_sink == PA_INVALID_INDEX)
                list->sources.emplace_back(info->name, info->description ? info->description : info->name);
            // The callback runs once per source and once more to close the list; only that last
            // call wakes the waiter.
            if (last) pa_threaded_mainloop_signal(list->loop, 0);
        },
        &list)));
    std::vector<Source> sources;
    for (const auto& [name, description] : list.sources) {
        if (name == list.defaultName)
            sources.insert(sources.begin(), Source{name, description});
        else
            sources.push_back(Source{name, description});
    }
    return sources;
}

std::vector<AudioInputDevice> PulseAudioRecorder::inputDevices() {
    std::vector<AudioInputDevice> devices;
    if (!m_loop) return devices;
    MainloopLock lock(m_loop.get());
    if (!connected()) return devices;
    for (const Source& source : sources()) devices.push_back({source.name, source.description});
    return devices;
}

Future<void> PulseAudioRecorder::start(const std::string& deviceId, ChunkHandler onChunk, EndHandler onEnd) {
    if (m_stream) return failed(PlatformError::Kind::microphoneUnusable, "the microphone is already recording");
    const std::string noServer = "no microphone: the audio server offers no input device (is PulseAudio running?)";
    if (!m_loop) return failed(PlatformError::Kind::noMicrophone, noServer);
    MainloopLock lock(m_loop.get());
    if (!connected()) return failed(PlatformError::Kind::noMicrophone, noServer);
    const std::vector<Source> all = sources();
    if (all.empty()) return failed(PlatformError::Kind::noMicrophone, noServer);
    const auto chosen = std::find_if(all.begin(), all.end(), [&](const Source& s) { return s.name == deviceId; });
    // An unknown id, such as that of an unplugged microphone, falls back to the first source
    // instead of failing.
    const Source source = deviceId.empty() || chosen == all.end() ? all.front() : *chosen;

    const pa_sample_spec spec{PA_SAMPLE_S16LE, 16000, 1};
    Stream stream(pa_stream_new(m_context.get(), "Dictation", &spec, nullptr));
    const std::string unusable = "the microphone " + source.description + " cannot be opened";
    if (!stream) return failed(PlatformError::Kind::microphoneUnusable, unusable);
    // Until m_streamUp is set, a failure here only wakes the loop below, which returns the error;
    // the end handler is not involved.
    pa_stream_set_state_callback(
        stream.get(),
        [](pa_stream* s, void* self) {
            auto* recorder = static_cast<PulseAudioRecorder*>(self);
            pa_threaded_mainloop_signal(recorder->m_loop.get(), 0);
            const pa_stream_state_t state = pa_stream_get_state(s);
            if (recorder->m_streamUp && s == recorder->m_stream.get() && !PA_STREAM_IS_GOOD(state)) {
                const std::uint64_t number = recorder->m_streamNumber;
                recorder->post(
                    [recorder, number] { recorder->end(number, "the microphone stopped delivering audio"); });
            }
        },
        this);
    pa_stream_set_read_callback(
        stream.get(), [](pa_stream*, std::size_t, void* self) { static_cast<PulseAudioRecorder*>(self)->read(); },
        this);
    // Only the fragment size is asked for; the server chooses the rest.
    const std::uint32_t serverDefault = std::uint32_t(-1);
    const pa_buffer_attr attributes{serverDefault, serverDefault, serverDefault, serverDefault, fragmentBytes};
    if (pa_stream_connect_record(stream.get(), source.name.c_str(), &attributes, PA_STREAM_ADJUST_LATENCY) < 0)
        return failed(PlatformError::Kind::microphoneUnusable, unusable);
    for (;;) {
        const pa_stream_state_t state = pa_stream_get_state(stream.get());
        if (state == PA_STREAM_READY) break;
        if (!PA_STREAM_IS_GOOD(state)) return failed(PlatformError::Kind::microphoneUnusable, unusable);
        pa_threaded_mainloop_wait(m_loop.get());
    }
    // The lock is held from here to the return, so callbacks see the new stream with all its state
    // or not at all. A deliverReady() still queued from an earlier stream finds these chunks
    // early, or none.
    m_sourceIndex = pa_stream_get_device_index(stream.get());
    m_gatherer.reset();
    m_ready.clear();
    m_readyPosted = false;
    m_onChunk = std::move(onChunk);
    m_onEnd = std::move(onEnd);
    ++m_streamNumber;
    m_stream = std::move(stream);
    m_streamUp = true;
    return Future<void>::ready();
}

// Runs with the lock held, from the read callback and from end().
void PulseAudioRecorder::read() {
    if (!m_stream) return;
    while (pa_stream_readable_size(m_stream.get()) > 0) {
        const void* data = nullptr;
        std::size_t size = 0;
        if (pa_stream_peek(m_stream.get(), &data, &size) < 0 || size == 0) break;
        // A hole (data lost by the server) keeps its length, as silence.
        const QByteArray bytes =
            data ? QByteArray(static_cast<const char*>(data), qsizetype(size)) : QByteArray(qsizetype(size), '\0');
        // Dropping invalidates `data`, so the bytes are copied first.
        pa_stream_drop(m_stream.get());
        QByteArray chunk = m_gatherer.add(bytes);
        if (!chunk.isEmpty()) m_ready.push_back(std::move(chunk));
    }
    // One delivery is queued at a time: three chunks that arrive while the receiver is busy go out
    // together.
    if (m_ready.isEmpty() || m_readyPosted) return;
    m_readyPosted = true;
    post([this] { deliverReady(); });
}

QList<QByteArray> PulseAudioRecorder::takeReady() {
    QList<QByteArray> ready;
    ready.swap(m_ready);
    m_readyPosted = false;
    return ready;
}

void PulseAudioRecorder::post(std::function<void()> what) {
    QMetaObject::invokeMethod(m_receiver.get(), std::move(what), Qt::QueuedConnection);
}

// The lock covers only the swap, so a slow handler does not hold up the mainloop thread.
void PulseAudioRecorder::deliverReady() {
    QList<QByteArray> ready;
    {
        MainloopLock lock(m_loop.get());
        ready = takeReady();
    }
    deliver(ready);
}

void PulseAudioRecorder::deliver(const QList<QByteArray>& chunks) {
    for (const QByteArray& chunk : chunks)
        if (m_onChunk)
            m_onChunk(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(chunk.constData()),
                                                    std::size_t(chunk.size())));
}

// A stale number or a stream already ended returns here, so two notices for one stream call the
// end handler once.
void PulseAudioRecorder::end(std::uint64_t stream, const std::string& error) {
    if (!m_stream || stream != m_streamNumber) return;
    QList<QByteArray> ready;
    {
        MainloopLock lock(m_loop.get());
        // Takes in what the server has already sent. The gatherer then gives up its remainder in
        // whole samples: of 5 bytes, 4 are delivered.
        read();
        ready = takeReady();
        const QByteArray rest = m_gatherer.rest();
        if (!rest.isEmpty()) ready.push_back(rest);
        // Cleared before the stream goes, so that its closing is not reported as a failure.
        m_streamUp = false;
        m_stream.reset();
        m_sourceIndex = PA_INVALID_INDEX;
    }
    deliver(ready);
    m_onChunk = nullptr;
    // Moved out and cleared before the call, so a handler that starts a new recording keeps the
    // end handler it sets.
    auto onEnd = std::move(m_onEnd);
    m_onEnd = nullptr;
    if (onEnd) onEnd(error);
}

// The last chunks and the end handler, with an empty error, run inside this call; without a
// recording it does nothing.
Future<void> PulseAudioRecorder::stop() {
    end(m_streamNumber, "");
    return Future<void>::ready();
}

}  // namespace orvane
