#pragma once

#include <oleauto.h>

#include <string>

namespace orvane {

// A BSTR received from a COM call, freed on every path out.
class Bstr {
public:
    Bstr() = default;
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    ~Bstr() { SysFreeString(m_s); }

    // For out-parameters: frees what is held and hands out the slot to fill.
    BSTR* put() {
        SysFreeString(m_s);
        m_s = nullptr;
        return &m_s;
    }
    std::wstring text() const { return m_s ? std::wstring(m_s, SysStringLen(m_s)) : std::wstring(); }

private:
    BSTR m_s = nullptr;
};

}  // namespace orvane
