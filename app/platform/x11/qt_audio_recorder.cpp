/*
 * Records 16 kHz mono 16-bit audio through Qt and hands it to the caller in chunks. start() opens
 * the device and connects its stream, after which each readyRead goes through drain() to the
 * gatherer and on to the chunk handler. A recording finishes in end(), reached from stop(), from
 * the check that the device is still listed, or from an error of the source. An open m_source is
 * what marks a recording as under way, and end() does nothing without one.
 */
#include "platform/x11/qt_audio_recorder.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>
#include <QTimer>

#include "platform/platform_error.h"

namespace orvane {

QtAudioRecorder::QtAudioRecorder()
    : m_devices(std::make_unique<QMediaDevices>()), m_deviceCheck(std::make_unique<QTimer>()) {
    // The list signal and the timer lead to the same check, so whichever notices the removal first
    // ends the recording; the other then finds no source and returns.
    QObject::connect(m_devices.get(), &QMediaDevices::audioInputsChanged, m_devices.get(),
                     [this] { checkDeviceStillThere(); });
    m_deviceCheck->setInterval(500);
    QObject::connect(m_deviceCheck.get(), &QTimer::timeout, m_deviceCheck.get(), [this] { checkDeviceStillThere(); });
}

// Compares ids with the device that start() settled on, so a mere change of the default microphone
// does not end the recording.
void QtAudioRecorder::checkDeviceStillThere() {
    if (!m_source) return;
    for (const QAudioDevice& d : QMediaDevices::audioInputs())
        if (d.id() == m_deviceId) return;
    end("the microphone was disconnected");
}

QtAudioRecorder::~QtAudioRecorder() {
    // The handlers go first, so whatever stopping the source still sets off no longer reaches the
    // caller.
    m_onEnd = nullptr;
    m_onChunk = nullptr;
    if (m_source) m_source->stop();
}

std::vector<AudioInputDevice> QtAudioRecorder::inputDevices() {
    std::vector<AudioInputDevice> devices;
    const QAudioDevice preferred = QMediaDevices::defaultAudioInput();
    for (const QAudioDevice& d : QMediaDevices::audioInputs()) {
        AudioInputDevice entry{d.id().toStdString(), d.description().toStdString()};
        // The default device is put in front and the others keep their order: A, B, C with B as
        // default gives B, A, C.
        if (d == preferred)
            devices.insert(devices.begin(), entry);
        else
            devices.push_back(entry);
    }
    return devices;
}

Future<void> QtAudioRecorder::start(const std::string& deviceId, ChunkHandler onChunk, EndHandler onEnd) {
    if (m_source)
        return Future<void>::failed(std::make_exception_ptr(
            PlatformError(PlatformError::Kind::microphoneUnusable, "the microphone is already recording")));
    // An empty id, or one that is no longer listed, leaves the default input selected instead of
    // failing.
    QAudioDevice device = QMediaDevices::defaultAudioInput();
    for (const QAudioDevice& d : QMediaDevices::audioInputs())
        if (!deviceId.empty() && d.id().toStdString() == deviceId) device = d;
    if (device.isNull())
        return Future<void>::failed(std::make_exception_ptr(
            PlatformError(PlatformError::Kind::noMicrophone,
                          "no microphone: the audio server offers no input device (is PulseAudio running?)")));
    QAudioFormat format;
    // At 16000 samples of 2 bytes a second, 320 bytes are 10 ms and 1280 bytes are 40 ms; the two
    // size constants hold for this format only.
    format.setSampleRate(16000);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return Future<void>::failed(std::make_exception_ptr(
            PlatformError(PlatformError::Kind::microphoneUnusable,
                          "the microphone " + device.description().toStdString() + " cannot record 16 kHz mono")));

    m_source = std::make_unique<QAudioSource>(device, format);
    m_source->setBufferSize(bufferBytes);
    m_onChunk = std::move(onChunk);
    m_onEnd = std::move(onEnd);
    // Drops what the gatherer may still hold, so no sound of an earlier recording gets into this
    // one.
    m_gatherer.reset();
    m_deviceId = device.id();
    m_stream = m_source->start();
    if (!m_stream || m_source->error() != QAudio::NoError) {
        // Destroying the source also destroys the stream it owns, so the pointer is cleared with
        // it. The end handler is dropped uncalled: this failure is told through the future alone.
        m_source.reset();
        m_stream = nullptr;
        m_onChunk = nullptr;
        m_onEnd = nullptr;
        return Future<void>::failed(std::make_exception_ptr(
            PlatformError(PlatformError::Kind::microphoneUnusable,
                          "the microphone " + device.description().toStdString() + " cannot be opened")));
    }
    QObject::connect(m_stream, &QIODevice::readyRead, m_source.get(), [this] { drain(); });
    m_deviceCheck->start();
    QObject::connect(m_source.get(), &QAudioSource::stateChanged, m_source.get(), [this](QAudio::State state) {
        // An ordinary stop() also reaches StoppedState, but without an error, and is passed over
        // here.
        if (state == QAudio::StoppedState && m_source && m_source->error() != QAudio::NoError) {
            const std::string message = "the microphone stopped delivering audio";
            // Not from inside the source's own signal: it is about to be destroyed.
            QTimer::singleShot(0, [this, message] {
                // Looked at again because the recording may have ended before this turn came.
                if (m_source && m_source->error() != QAudio::NoError) end(message);
            });
        }
    });
    return Future<void>::ready();
}

void QtAudioRecorder::drain() {
    if (m_stream) deliver(m_gatherer.add(m_stream->readAll()));
}

void QtAudioRecorder::deliver(const QByteArray& chunk) {
    if (!chunk.isEmpty() && m_onChunk)
        m_onChunk(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(chunk.constData()),
                                                size_t(chunk.size())));
}

// The order matters: buffered sound is read while the source still runs, then the gatherer's
// remainder is delivered, and only then is the source stopped. The end handler is called last,
// from a local copy and with the members already cleared, so it can call start() again without its
// new handlers being wiped.
void QtAudioRecorder::end(const std::string& error) {
    if (!m_source) return;
    m_deviceCheck->stop();
    drain();
    deliver(m_gatherer.rest());
    m_source->stop();
    m_stream = nullptr;
    // Destroyed on the next turn: this may run inside one of its signals.
    QAudioSource* old = m_source.release();
    QTimer::singleShot(0, [old] { delete old; });
    m_onChunk = nullptr;
    auto onEnd = std::move(m_onEnd);
    m_onEnd = nullptr;
    if (onEnd) onEnd(error);
}

// The last chunks and the end handler have run before the future is returned; without a recording
// it is simply ready.
Future<void> QtAudioRecorder::stop() {
    end("");
    return Future<void>::ready();
}

}  // namespace orvane
