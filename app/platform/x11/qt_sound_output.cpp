/*
 * Plays 16-bit mono samples at 16 kHz on the default output. play copies the samples into a
 * MemorySound, a read-only QIODevice, and a QAudioSink then pulls bytes from it through readData.
 * The sink only borrows that device, so stop takes the sink down before the device, and play
 * begins with stop, so one sound plays at a time.
 */
#include "platform/x11/qt_sound_output.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <cstring>

namespace orvane {

namespace {

// Reads the samples once, or round and round.
class MemorySound : public QIODevice {
public:
    MemorySound(QByteArray bytes, bool loop) : m_bytes(std::move(bytes)), m_loop(loop) {}
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override {
        // A looping sound reports its full size wherever it stands, while a single one counts down
        // to 0.
        return (m_loop ? m_bytes.size() : m_bytes.size() - m_pos) + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        qint64 done = 0;
        // Without the isEmpty check an empty looping sound would spin here for ever, copying 0
        // bytes each turn.
        while (done < maxSize && !m_bytes.isEmpty()) {
            // With 10 bytes, position 8 and maxSize 6, a looping sound copies 2 bytes, wraps and
            // copies 4 more; a single one returns 2.
            if (m_pos == m_bytes.size()) {
                if (!m_loop) break;
                m_pos = 0;
            }
            const qint64 n = std::min(maxSize - done, qint64(m_bytes.size()) - m_pos);
            std::memcpy(data + done, m_bytes.constData() + m_pos, size_t(n));
            m_pos += n;
            done += n;
        }
        return done;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    bool m_loop;
    qint64 m_pos = 0;
};

}  // namespace

QtSoundOutput::QtSoundOutput() = default;

QtSoundOutput::~QtSoundOutput() { stop(); }

bool QtSoundOutput::play(const std::vector<std::int16_t>& samples, bool loop) {
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return false;
    QAudioFormat format;
    format.setSampleRate(16000);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    QByteArray bytes(reinterpret_cast<const char*>(samples.data()), qsizetype(samples.size() * sizeof(std::int16_t)));
    m_source = std::make_unique<MemorySound>(std::move(bytes), loop);
    m_source->open(QIODevice::ReadOnly);
    m_sink = std::make_unique<QAudioSink>(device, format);
    m_sink->start(m_source.get());
    // start returns nothing, so a failure shows only in error().
    if (m_sink->error() != QAudio::NoError) {
        stop();
        return false;
    }
    return true;
}

void QtSoundOutput::stop() {
    if (m_sink) m_sink->stop();
    m_sink.reset();
    m_source.reset();
}

int QtSoundOutput::outputCount() { return int(QMediaDevices::audioOutputs().size()); }

std::string QtSoundOutput::defaultMicrophoneName() {
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    return device.isNull() ? std::string() : device.description().toStdString();
}

}  // namespace orvane
