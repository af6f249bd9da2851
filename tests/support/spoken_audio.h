#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace orvane::test {

// Real audio for the segmentation tests, as 16-bit little-endian mono PCM at 16 kHz.
// Speech is synthesised by espeak-ng (running English text without sentence ends, so it
// holds no pause of 700 ms), trimmed of its leading and trailing silence and repeated to
// the exact length asked for; quiet audio is low white noise made by sox, like a room.
QByteArray spokenPcm(int ms);
QByteArray quietPcm(int ms);
// A loud square wave of about 440 Hz, enough to count as speech for the level tracking.
std::vector<std::uint8_t> squareWavePcm(int ms, std::int16_t amplitude = 8000);

// Feeds `pcm` in chunks of `chunkBytes` to `sink`.
template <class Sink>
void feedPcm(const QByteArray& pcm, Sink&& sink, int chunkBytes = 3200) {
    for (qsizetype i = 0; i < pcm.size(); i += chunkBytes) sink(pcm.mid(i, chunkBytes));
}

}  // namespace orvane::test
