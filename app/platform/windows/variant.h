#pragma once

#include <oaidl.h>
#include <oleauto.h>

namespace orvane {

// A VARIANT that is initialised on construction and cleared on every path out.
class Variant {
public:
    Variant() { VariantInit(&m_v); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    ~Variant() { VariantClear(&m_v); }

    VARIANT* put() {
        VariantClear(&m_v);
        return &m_v;
    }
    const VARIANT& get() const { return m_v; }
    VARTYPE type() const { return m_v.vt; }

private:
    VARIANT m_v;
};

}  // namespace orvane
