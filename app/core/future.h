#pragma once

// Future<T>: the one asynchronous result type of the application.
//
// - Eager: a coroutine returning Future<T> runs at once, up to its first real suspension.
// - Shared: any number of callers may co_await the same Future (copies share one state),
//   which is how one request in flight is shared by concurrent callers.
// - It keeps its value or its exception; an exception thrown inside a coroutine travels
//   to every awaiter and is rethrown at its co_await.
// - Completion resumes the awaiters inline, in the order they started waiting. Producers
//   that complete from inside a foreign callback (libcurl, a Qt signal emitted mid-work)
//   must defer the completion to the event loop themselves.
//
// Everything runs on the one event-loop thread of the process; nothing here is
// thread-safe and nothing needs to be.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/errors.h"

namespace orvane {

template <class T>
class Future;
template <class T>
class Promise;

// Raised to awaiters of a Promise that was destroyed without a result.
class BrokenPromise : public Error {
public:
    BrokenPromise() : Error("the operation was abandoned before it produced a result") {}
};

// The lifetime of an object that coroutines work for: the pill's controller, a screen of
// the settings window. The owner holds a Lifetime as its last member; its coroutines await
// through guard(), and a coroutine whose owner has gone by the time the awaited result
// arrives is not resumed at all: it is destroyed where it waits (its locals are destroyed,
// no further line of it runs, and whoever awaits it receives BrokenPromise). So no line
// after a guarded co_await ever touches a dead owner.
class Lifetime {
public:
    class Token {
    public:
        Token() = default;
        explicit Token(std::shared_ptr<bool> a) : m_alive(std::move(a)) {}
        bool alive() const { return m_alive && *m_alive; }
        explicit operator bool() const { return alive(); }

    private:
        std::shared_ptr<bool> m_alive;
    };

    Lifetime() : m_alive(std::make_shared<bool>(true)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    ~Lifetime() { *m_alive = false; }

    Token token() const { return Token(m_alive); }
    // Ends the current generation: tokens handed out so far report dead.
    void renew() {
        *m_alive = false;
        m_alive = std::make_shared<bool>(true);
    }

    // `co_await lifetime.guard(f)`: the value of `f`, or no resumption once the owner is gone.
    template <class T>
    auto guard(const Future<T>& f) const;

private:
    std::shared_ptr<bool> m_alive;
};

namespace detail {

template <class T>
struct Storage {
    std::optional<T> value;
    bool has() const { return value.has_value(); }
    void set(T v) { value.emplace(std::move(v)); }
    T get() const { return *value; }
};

template <>
struct Storage<void> {
    bool done = false;
    bool has() const { return done; }
    void set() { done = true; }
    void get() const {}
};

// A coroutine waiting for a result; with a guard, it is resumed only while the guard lives
// and destroyed otherwise.
struct Waiter {
    std::coroutine_handle<> handle;
    std::optional<Lifetime::Token> guard;
};

template <class T>
struct State {
    Storage<T> storage;
    std::exception_ptr error;
    bool ready = false;
    std::vector<Waiter> waiters;
    std::vector<std::function<void()>> callbacks;

    template <class... A>
    void complete(A&&... a) {
        if (ready) return;
        storage.set(std::forward<A>(a)...);
        finish();
    }
    void fail(std::exception_ptr e) {
        if (ready) return;
        error = std::move(e);
        finish();
    }
    void finish() {
        ready = true;
        auto w = std::move(waiters);
        auto c = std::move(callbacks);
        waiters.clear();
        callbacks.clear();
        for (auto& f : c) f();
        for (Waiter& waiter : w) {
            if (waiter.guard && !waiter.guard->alive())
                waiter.handle.destroy();
            else
                waiter.handle.resume();
        }
    }
    T result() const {
        if (error) std::rethrow_exception(error);
        return storage.get();
    }
};

template <class T>
struct PromiseBase {
    std::shared_ptr<State<T>> state = std::make_shared<State<T>>();
    PromiseBase() = default;
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;
    // A coroutine destroyed where it waits (its owner is gone) never completes: its
    // awaiters learn it as BrokenPromise.
    ~PromiseBase();
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception() { state->fail(std::current_exception()); }
};

}  // namespace detail

template <class T>
class [[nodiscard]] Future {
public:
    using value_type = T;

    struct promise_type : detail::PromiseBase<T> {
        Future get_return_object() { return Future(this->state); }
        template <class V>
        void return_value(V&& v) {
            this->state->complete(std::forward<V>(v));
        }
    };

    Future() = default;
    explicit Future(std::shared_ptr<detail::State<T>> s) : m_state(std::move(s)) {}

    bool valid() const { return m_state != nullptr; }
    bool isReady() const { return m_state && m_state->ready; }
    bool hasError() const { return m_state && m_state->ready && m_state->error; }
    std::exception_ptr error() const { return m_state ? m_state->error : nullptr; }
    // The value of a ready future (rethrows its error). Only when isReady().
    T get() const { return m_state->result(); }

    // Runs `f` once the future is ready (at once when it already is).
    void then(std::function<void()> f) const {
        if (m_state->ready)
            f();
        else
            m_state->callbacks.push_back(std::move(f));
    }

    static Future ready(T v) {
        auto s = std::make_shared<detail::State<T>>();
        s->complete(std::move(v));
        return Future(s);
    }
    static Future failed(std::exception_ptr e) {
        auto s = std::make_shared<detail::State<T>>();
        s->fail(std::move(e));
        return Future(s);
    }

    auto operator co_await() const {
        struct Awaiter {
            std::shared_ptr<detail::State<T>> s;
            bool await_ready() const { return s->ready; }
            void await_suspend(std::coroutine_handle<> h) { s->waiters.push_back({h, std::nullopt}); }
            T await_resume() const { return s->result(); }
        };
        return Awaiter{m_state};
    }

private:
    friend class Lifetime;
    std::shared_ptr<detail::State<T>> m_state;
};

template <>
class [[nodiscard]] Future<void> {
public:
    using value_type = void;

    struct promise_type : detail::PromiseBase<void> {
        Future get_return_object() { return Future(this->state); }
        void return_void() { this->state->complete(); }
    };

    Future() = default;
    explicit Future(std::shared_ptr<detail::State<void>> s) : m_state(std::move(s)) {}

    bool valid() const { return m_state != nullptr; }
    bool isReady() const { return m_state && m_state->ready; }
    bool hasError() const { return m_state && m_state->ready && m_state->error; }
    std::exception_ptr error() const { return m_state ? m_state->error : nullptr; }
    void get() const { m_state->result(); }

    void then(std::function<void()> f) const {
        if (m_state->ready)
            f();
        else
            m_state->callbacks.push_back(std::move(f));
    }

    static Future ready() {
        auto s = std::make_shared<detail::State<void>>();
        s->complete();
        return Future(s);
    }
    static Future failed(std::exception_ptr e) {
        auto s = std::make_shared<detail::State<void>>();
        s->fail(std::move(e));
        return Future(s);
    }

    auto operator co_await() const {
        struct Awaiter {
            std::shared_ptr<detail::State<void>> s;
            bool await_ready() const { return s->ready; }
            void await_suspend(std::coroutine_handle<> h) { s->waiters.push_back({h, std::nullopt}); }
            void await_resume() const { s->result(); }
        };
        return Awaiter{m_state};
    }

private:
    friend class Lifetime;
    std::shared_ptr<detail::State<void>> m_state;
};

// The producer side of a Future: a one-shot signal that any number of coroutines can
// await. Move-only; destroying an unfulfilled Promise fails its future with BrokenPromise.
template <class T = void>
class Promise {
public:
    Promise() : m_state(std::make_shared<detail::State<T>>()) {}
    Promise(Promise&&) noexcept = default;
    Promise& operator=(Promise&& o) noexcept {
        if (this != &o) {
            breakIfPending();
            m_state = std::move(o.m_state);
        }
        return *this;
    }
    Promise(const Promise&) = delete;
    Promise& operator=(const Promise&) = delete;
    ~Promise() { breakIfPending(); }

    Future<T> future() const { return Future<T>(m_state); }
    bool isDone() const { return !m_state || m_state->ready; }

    template <class... A>
    void set(A&&... a) {
        if (m_state) m_state->complete(std::forward<A>(a)...);
    }
    void fail(std::exception_ptr e) {
        if (m_state) m_state->fail(std::move(e));
    }
    template <class E>
    void fail(E e) {
        fail(std::make_exception_ptr(std::move(e)));
    }

private:
    void breakIfPending() {
        if (m_state && !m_state->ready) m_state->fail(std::make_exception_ptr(BrokenPromise()));
    }
    std::shared_ptr<detail::State<T>> m_state;
};

namespace detail {

template <class T>
PromiseBase<T>::~PromiseBase() {
    if (!state->ready) state->fail(std::make_exception_ptr(BrokenPromise()));
}

template <class T>
struct GuardedAwaiter {
    std::shared_ptr<State<T>> s;
    Lifetime::Token alive;
    bool await_ready() const { return s->ready && alive.alive(); }
    bool await_suspend(std::coroutine_handle<> h) {
        if (!s->ready) {
            s->waiters.push_back({h, alive});
            return true;
        }
        // Ready, but the owner is gone: nothing of this awaiter may be touched after this.
        h.destroy();
        return true;
    }
    T await_resume() const { return s->result(); }
};

}  // namespace detail

template <class T>
auto Lifetime::guard(const Future<T>& f) const {
    return detail::GuardedAwaiter<T>{f.m_state, token()};
}

// Work started and not awaited. Its failure is handed to `onError` (or dropped): it can
// never escape as an unhandled exception.
template <class T>
void detach(Future<T> f, std::function<void(std::exception_ptr)> onError = {}) {
    if (!f.valid()) return;
    f.then([f, onError = std::move(onError)] {
        if (f.hasError() && onError) {
            try {
                onError(f.error());
            } catch (...) {
            }
        }
    });
}

// The failure of `work`, or none once it has succeeded: the one form of "run, then act on
// the failure", as in `if (auto error = co_await lifetime.guard(failureOf(work()))) ...`.
inline Future<std::exception_ptr> failureOf(Future<void> work) {
    std::exception_ptr error;
    try {
        co_await work;
    } catch (...) {
        error = std::current_exception();
    }
    co_return error;
}

}  // namespace orvane
