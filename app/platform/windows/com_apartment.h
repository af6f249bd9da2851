#pragma once

#include <objbase.h>

namespace orvane {

// Joins the calling thread to a single-threaded COM apartment for the object's lifetime.
// CoUninitialize is called only when CoInitializeEx succeeded (S_OK or S_FALSE), as the two
// calls must balance; a thread already in a multithreaded apartment is left as it is.
class ComApartment {
public:
    ComApartment() : m_hr(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment() {
        if (SUCCEEDED(m_hr)) CoUninitialize();
    }
    HRESULT result() const { return m_hr; }

private:
    HRESULT m_hr;
};

}  // namespace orvane
