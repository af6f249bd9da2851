#pragma once

#include <windows.h>

#include <utility>

namespace orvane {

// Owns memory that a Win32 call allocated with LocalAlloc for the caller (the output blob
// of CryptProtectData, for instance) and frees it with LocalFree.
template <class T>
class LocalBuffer {
public:
    LocalBuffer() = default;
    LocalBuffer(const LocalBuffer&) = delete;
    LocalBuffer& operator=(const LocalBuffer&) = delete;
    ~LocalBuffer() { reset(); }

    T* get() const { return m_p; }
    // Slot for an out-parameter; the previous block is freed first.
    T** put() {
        reset();
        return &m_p;
    }
    void reset() {
        if (T* p = std::exchange(m_p, nullptr)) LocalFree(p);
    }

private:
    T* m_p = nullptr;
};

}  // namespace orvane
