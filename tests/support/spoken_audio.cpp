/*
 * Makes PCM test audio, either by running espeak-ng and sox as child processes or, for the square
 * wave, by plain arithmetic. Speech is synthesised once, kept for the life of the process and
 * repeated to length, while quiet noise is generated anew at each call. The generators share one
 * size rule, 32 bytes per millisecond.
 */
#include "support/spoken_audio.h"

#include <QProcess>
#include <QTemporaryDir>
#include <stdexcept>

namespace orvane::test {

namespace {

QByteArray run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // A program that could not be started ends here too, since waitForFinished() then returns
    // false.
    if (!p.waitForFinished(60'000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(("cannot run " + program + ": " + p.readAllStandardError()).toStdString());
    return p.readAllStandardOutput();
}

const QByteArray& speechSample() {
    static const QByteArray sample = [] {
        QTemporaryDir dir;
        const QString wav = dir.filePath("speech.wav");
        run("espeak-ng", {"-v", "en", "-s", "170", "-w", wav,
                          "the quick brown fox jumps over the lazy dog while the committee discusses the "
                          "budget for next year and everyone listens carefully to the proposal about new "
                          "roads and schools in the northern district of the city"});
        // Resampled to 16 kHz mono, with the silence at both ends cut away.
        return run("sox",
                   {wav, "-r",      "16000", "-c",   "1",  "-b",      "16",      "-e", "signed", "-t", "raw",
                    "-", "silence", "1",     "0.02", "1%", "reverse", "silence", "1",  "0.02",   "1%", "reverse"});
    }();
    return sample;
}

}  // namespace

QByteArray spokenPcm(int ms) {
    // 16000 samples a second of 2 bytes make 32 bytes per millisecond, so 700 ms give 22400 bytes.
    const qsizetype bytes = qsizetype(ms) * 32;
    const QByteArray& sample = speechSample();
    QByteArray pcm;
    pcm.reserve(bytes);
    while (pcm.size() < bytes) pcm += sample;
    pcm.truncate(bytes);
    return pcm;
}

QByteArray quietPcm(int ms) {
    QByteArray pcm = run("sox", {"-n", "-r", "16000", "-c", "1", "-b", "16", "-e", "signed", "-t", "raw", "-", "synth",
                                 QString::number(ms / 1000.0, 'f', 3), "whitenoise", "vol", "0.002"});
    // The length sox delivers may differ slightly by rounding, so it is cut or padded with silence
    // to the exact size.
    pcm.resize(qsizetype(ms) * 32, '\0');
    return pcm;
}

std::vector<std::uint8_t> squareWavePcm(int ms, std::int16_t amplitude) {
    std::vector<std::uint8_t> out(std::size_t(ms) * 32);
    for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
        // i counts bytes, so the sign flips after 36 bytes or 18 samples; a full period is 36
        // samples, and 16000 / 36 gives about 444 Hz.
        const std::int16_t v = ((i / 36) % 2) ? amplitude : std::int16_t(-amplitude);
        out[i] = std::uint8_t(v & 0xff);
        out[i + 1] = std::uint8_t((v >> 8) & 0xff);
    }
    return out;
}

}  // namespace orvane::test
