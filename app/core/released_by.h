#pragma once

namespace orvane {

// The deleter of a std::unique_ptr that owns an object of a C library: `release` is the
// library's function that frees it, e.g. std::unique_ptr<CURL, ReleasedBy<curl_easy_cleanup>>.
template <auto release>
struct ReleasedBy {
    template <class T>
    void operator()(T* object) const {
        release(object);
    }
};

}  // namespace orvane
