#pragma once

#include <windows.h>

#include <utility>

namespace orvane {

// Owns a movable global memory block (GlobalAlloc) until it is freed or handed over, as
// SetClipboardData does when it succeeds.
class GlobalMemory {
public:
    GlobalMemory() = default;
    explicit GlobalMemory(HGLOBAL h) : m_h(h) {}
    GlobalMemory(GlobalMemory&& o) noexcept : m_h(std::exchange(o.m_h, nullptr)) {}
    GlobalMemory& operator=(GlobalMemory&& o) noexcept {
        if (this != &o) {
            reset();
            m_h = std::exchange(o.m_h, nullptr);
        }
        return *this;
    }
    GlobalMemory(const GlobalMemory&) = delete;
    GlobalMemory& operator=(const GlobalMemory&) = delete;
    ~GlobalMemory() { reset(); }

    HGLOBAL get() const { return m_h; }
    explicit operator bool() const { return m_h != nullptr; }
    HGLOBAL release() { return std::exchange(m_h, nullptr); }
    void reset() {
        if (HGLOBAL h = std::exchange(m_h, nullptr)) GlobalFree(h);
    }

private:
    HGLOBAL m_h = nullptr;
};

}  // namespace orvane
