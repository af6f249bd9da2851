#pragma once

#include <windows.h>

namespace orvane {

// Locks a global memory block for the scope and unlocks it again. `data()` is null when
// the lock failed (a discarded block, for example).
template <class T>
class GlobalLock {
public:
    explicit GlobalLock(HGLOBAL h) : m_h(h), m_p(static_cast<T*>(::GlobalLock(h))) {}
    GlobalLock(const GlobalLock&) = delete;
    GlobalLock& operator=(const GlobalLock&) = delete;
    ~GlobalLock() {
        if (m_p) ::GlobalUnlock(m_h);
    }

    T* data() const { return m_p; }
    // Size of the block in whole T elements.
    SIZE_T count() const { return m_p ? ::GlobalSize(m_h) / sizeof(T) : 0; }

private:
    HGLOBAL m_h;
    T* m_p;
};

}  // namespace orvane
