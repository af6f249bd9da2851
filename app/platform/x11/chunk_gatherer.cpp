#include "platform/x11/chunk_gatherer.h"

namespace orvane {

void ChunkGatherer::reset() {
    m_gathered.clear();
    m_first = true;
}

QByteArray ChunkGatherer::add(const QByteArray& read) {
    m_gathered += read;
    if (m_gathered.size() < 2 || (!m_first && m_gathered.size() < m_chunkBytes)) return {};
    m_first = false;
    return take();
}

QByteArray ChunkGatherer::rest() { return m_gathered.size() < 2 ? QByteArray() : take(); }

QByteArray ChunkGatherer::take() {
    // A byte of a sample split between two reads waits for its other half.
    const qsizetype whole = m_gathered.size() & ~qsizetype(1);
    QByteArray chunk = m_gathered.left(whole);
    m_gathered.remove(0, whole);
    return chunk;
}

}  // namespace orvane
