/*
 * Exercises the coroutine futures: values, errors and abandoned promises passing through co_await,
 * plus the timers, child processes, detached tasks and lifetime guards built on them. Small
 * coroutines wait on a Promise that the test holds, so the test decides when they resume.
 * Promise::set runs the waiting coroutines before it returns, which is why most checks follow it
 * directly with get(). Results that need the event loop, such as delays and processes, go through
 * test::await instead.
 */
#include <QTest>

#include "core/async.h"
#include "core/future.h"
#include "support/test_support.h"

using namespace orvane;
using namespace std::chrono_literals;

namespace {

// The future is taken by value, so the coroutine frame holds its own handle while suspended.
Future<int> addLater(Future<int> a, int b) {
    int v = co_await a;
    co_return v + b;
}

// The co_await makes this a coroutine, so the exception is stored in the returned future and does
// not reach the caller directly.
Future<int> throwsAfter(Future<void> gate) {
    co_await gate;
    throw FormatError("bad");
}

Future<void> failsAfter(Future<void> gate) {
    co_await gate;
    throw FormatError("bad");
}

// The try block spans the suspension: the handler must still work when the coroutine is resumed
// later from set().
Future<std::string> catchesAcrossAwait(Future<int> f) {
    try {
        co_await f;
        co_return "no error";
    } catch (const FormatError& e) {
        co_return std::string("caught ") + e.what();
    }
}

}  // namespace

class TestFuture : public QObject {
    Q_OBJECT
private slots:
    void eagerAndSharedByManyAwaiters() {
        Promise<int> p;
        int started = 0;
        // The captures live in the closure, not in the coroutine frame, so run must outlive the
        // coroutines it starts.
        auto run = [&](Future<int> f) -> Future<int> {
            ++started;  // runs before the first suspension
            co_return co_await f * 2;
        };
        auto a = run(p.future());
        auto b = run(p.future());
        auto c = addLater(p.future(), 1);
        // Both bodies have already run up to their co_await, although the promise is still unset.
        QCOMPARE(started, 2);
        QVERIFY(!a.isReady());
        p.set(21);
        QCOMPARE(a.get(), 42);
        QCOMPARE(b.get(), 42);
        QCOMPARE(c.get(), 22);
        // A late awaiter of a ready future gets the kept value at once.
        QCOMPARE(addLater(p.future(), 0).get(), 21);
    }

    void exceptionsCrossAwait() {
        Promise<void> gate;
        auto f = throwsAfter(gate.future());
        auto g = catchesAcrossAwait(f);
        QVERIFY(!g.isReady());
        gate.set();
        // The error stays in f after g has consumed it, so it can be read again here and by get()
        // below.
        QVERIFY(f.hasError());
        QCOMPARE(g.get(), std::string("caught bad"));
        QVERIFY_THROWS_EXCEPTION(FormatError, f.get());
    }

    void brokenPromiseFailsAwaiters() {
        Future<int> f;
        {
            // Destroying the unset promise at the end of this scope resumes addLater with
            // BrokenPromise, which then passes into f.
            Promise<int> p;
            f = addLater(p.future(), 1);
        }
        QVERIFY_THROWS_EXCEPTION(BrokenPromise, f.get());
    }

    void delayAndTimeout() {
        QElapsedTimer t;
        t.start();
        test::await(delay(50ms));
        // Allows 5 ms of slack for a timer that fires slightly early.
        QVERIFY(t.elapsed() >= 45);

        // Must stay in scope during the wait: a destroyed promise would give BrokenPromise in
        // place of the timeout.
        Promise<int> never;
        auto timed = withTimeout(never.future(), 30ms, "too slow");
        QVERIFY_THROWS_EXCEPTION(TimeoutError, test::await(timed));

        auto quick = withTimeout(Future<int>::ready(7), 1000ms);
        QCOMPARE(test::await(quick), 7);
    }

    void childProcess() {
        // A non-zero exit code is an ordinary result, whereas a program that cannot start throws.
        // cat ends only at end of input, so this also needs stdin to be closed after "in" is
        // written.
        auto r = test::await(runProcess("sh", {"-c", "cat; echo err >&2; exit 3"}, "in"));
        QCOMPARE(r.exitCode, 3);
        QCOMPARE(r.out, QByteArray("in"));
        QCOMPARE(r.err, QByteArray("err\n"));
        QVERIFY_THROWS_EXCEPTION(StartError, test::await(runProcess("/nonexistent/program", {})));
    }

    void detachedFailureIsContained() {
        std::exception_ptr seen;
        Promise<void> gate;
        detach(throwsAfter(gate.future()), [&](std::exception_ptr e) { seen = e; });
        gate.set();
        QVERIFY(seen != nullptr);
        detach(throwsAfter(Future<void>::ready()));  // no handler: dropped, no terminate
    }

    // A token observes its owner without keeping it alive.
    void lifetimeGuard() {
        auto owner = std::make_unique<Lifetime>();
        auto token = owner->token();
        QVERIFY(token.alive());
        owner.reset();
        QVERIFY(!token.alive());
    }

    // A guarded await resumes only while its owner lives; once the owner is gone the waiting
    // coroutine is destroyed with its locals (the freed owner is never touched: the sanitizer
    // build sees it) and whoever awaits that coroutine learns BrokenPromise.
    void guardedAwaitEndsWithItsOwner() {
        struct Owner {
            Lifetime lifetime;
            int applied = 0;
        };
        // Captures nothing, so the frame depends on its parameters alone. The by-value shared_ptr
        // lets the test see through use_count whether the frame still exists.
        auto apply = [](Owner* owner, Future<int> f, std::shared_ptr<int> local) -> Future<void> {
            const int v = co_await owner->lifetime.guard(f);
            owner->applied = v + *local;
        };
        // Alive: resumed with the value, pending or already there.
        for (bool readyFirst : {false, true}) {
            Owner owner;
            Promise<int> p;
            if (readyFirst) p.set(1);
            auto done = apply(&owner, p.future(), std::make_shared<int>(10));
            // With readyFirst this is a second set on the same promise, which must be harmless;
            // either way applied is 1 + 10 = 11.
            p.set(1);
            QVERIFY(done.isReady() && !done.hasError());
            QCOMPARE(owner.applied, 11);
        }
        // Gone before the value comes.
        auto owner = std::make_unique<Owner>();
        auto local = std::make_shared<int>(10);
        Promise<int> p;
        auto done = apply(owner.get(), p.future(), local);
        // One reference is the test's own, the other belongs to the suspended frame.
        QCOMPARE(local.use_count(), 2L);
        // The owner has to go before the value arrives; in the other order the coroutine would
        // resume and write to applied.
        owner.reset();
        p.set(1);
        QCOMPARE(local.use_count(), 1L);  // the frame and its copy are gone
        QVERIFY_THROWS_EXCEPTION(BrokenPromise, done.get());
    }

    // failureOf turns an error into a value: its future succeeds with the exception_ptr, or with
    // null when the awaited future had no error.
    void failureOfHandsOverTheErrorOrNothing() {
        Promise<void> gate;
        auto failed = failureOf(failsAfter(gate.future()));
        QVERIFY(!failed.isReady());
        gate.set();
        QVERIFY(failed.get() != nullptr);
        QVERIFY_THROWS_EXCEPTION(FormatError, std::rethrow_exception(failed.get()));
        QVERIFY(failureOf(Future<void>::ready()).get() == nullptr);
    }
};

QTEST_GUILESS_MAIN(TestFuture)
#include "tst_future.moc"
