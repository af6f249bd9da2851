#pragma once

#include <QByteArray>

namespace orvane {

// Turns the microphone's short reads into chunks of whole samples: the first read of a
// stream goes out at once, so that the first audio comes early; after it, reads are gathered
// until they hold at least `chunkBytes`, so that what follows each chunk (the level meter,
// the upload) runs no more often than with long reads.
class ChunkGatherer {
public:
    explicit ChunkGatherer(qsizetype chunkBytes) : m_chunkBytes(chunkBytes) {}

    // A new stream: the next read goes out at once again.
    void reset();

    // Adds a read; returns the chunk to deliver now, empty while gathering.
    QByteArray add(const QByteArray& read);

    // What was gathered, whole samples: the stream's last chunk.
    QByteArray rest();

private:
    QByteArray take();

    qsizetype m_chunkBytes;
    QByteArray m_gathered;
    bool m_first = true;
};

}  // namespace orvane
