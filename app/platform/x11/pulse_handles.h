#pragma once

#include <pulse/pulseaudio.h>

#include <memory>

#include "core/released_by.h"

namespace orvane {

// Owners of the PulseAudio objects of the recorder. The context and the stream are released
// with the main loop's lock held or after the loop has stopped.
struct ThreadedMainloopFree {
    void operator()(pa_threaded_mainloop* loop) const {
        pa_threaded_mainloop_stop(loop);
        pa_threaded_mainloop_free(loop);
    }
};
struct ContextFree {
    void operator()(pa_context* context) const {
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_set_subscribe_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
    }
};
struct StreamFree {
    void operator()(pa_stream* stream) const {
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_set_read_callback(stream, nullptr, nullptr);
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
    }
};

using ThreadedMainloop = std::unique_ptr<pa_threaded_mainloop, ThreadedMainloopFree>;
using Context = std::unique_ptr<pa_context, ContextFree>;
using Stream = std::unique_ptr<pa_stream, StreamFree>;
using Operation = std::unique_ptr<pa_operation, ReleasedBy<pa_operation_unref>>;

// Holds the lock of a threaded main loop for its lifetime.
class MainloopLock {
public:
    explicit MainloopLock(pa_threaded_mainloop* loop) : m_loop(loop) { pa_threaded_mainloop_lock(m_loop); }
    ~MainloopLock() { pa_threaded_mainloop_unlock(m_loop); }
    MainloopLock(const MainloopLock&) = delete;
    MainloopLock& operator=(const MainloopLock&) = delete;

private:
    pa_threaded_mainloop* m_loop;
};

}  // namespace orvane
