#pragma once
// Timed sequences: C++20 coroutines owned by a component and started by name.
//
//   Sequence CountdownTick() {
//       co_await wait(1.0f);      // game time
//       ...
//   }
//   startSequence("CountdownTick", CountdownTick());
//
// A started sequence runs at once up to its first suspension. Every suspension lasts at least
// until the next frame's sequence slot, except awaiting a child sequence that has already
// finished. Sequences due in a frame resume in the order they were started. Stopping a name
// cancels every running instance of that name on that component; deactivating or destroying
// the owner cancels all of its sequences. A sequence cancelled while it runs finishes its
// current step and is dropped at its next suspension; nothing is freed under it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "platform/coroutine.h"

namespace ju {

class Component;
class GameTime;
class Scheduler;
struct SequenceRecord;

class Sequence {
public:
    struct promise_type {
        SequenceRecord* record = nullptr;
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        [[noreturn]] void unhandled_exception();
        // Frames come from the scheduler's recycled blocks, so a sequence restarted every
        // physics step (the jump presentation's) costs no allocation once the game has warmed up.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : m_handle(h) {}
    Sequence(Sequence&& other) noexcept : m_handle(other.m_handle) { other.m_handle = {}; }
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    /// hands the coroutine over (to the scheduler)
    Handle release() {
        Handle h = m_handle;
        m_handle = {};
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(m_handle); }

    /// Awaiting a sequence object starts it as an unnamed child of the awaiting sequence's owner
    /// and resumes when it has finished.
    auto operator co_await() &&;

private:
    Handle m_handle;
};

/// What a suspended sequence waits for.
enum class SequenceWait {
    Running,     ///< being resumed right now, or not yet suspended
    Ticks,       ///< a game-time wait: due at dueTicks
    Frame,       ///< the next frame's sequence slot
    EndOfFrame,  ///< the end-of-frame slot
    Condition,   ///< a predicate checked in every sequence slot
    Child,       ///< another sequence's end
};

struct SequenceRecord {
    Scheduler* scheduler = nullptr;
    std::coroutine_handle<> handle;
    Component* owner = nullptr;
    std::string name;
    uint32_t generation = 0;
    uint64_t order = 0;
    SequenceWait wait = SequenceWait::Running;
    int64_t dueTicks = 0;
    int64_t notBeforeFrame = 0;
    bool (*condition)(const void*) = nullptr;
    const void* conditionContext = nullptr;
    SequenceRecord* waiter = nullptr;  ///< the sequence awaiting this one's end
    bool cancelled = false;
    bool running = false;
    bool live = false;
};

/// Names one started sequence; stays valid (and reports not running) after it ends.
class SequenceHandle {
public:
    SequenceHandle() = default;
    SequenceHandle(SequenceRecord* r, uint32_t generation) : m_record(r), m_generation(generation) {}
    bool running() const {
        return m_record && m_record->live && m_record->generation == m_generation && !m_record->cancelled;
    }
    explicit operator bool() const { return m_record != nullptr; }

    /// awaiting a handle resumes when that sequence has ended
    struct Awaiter;
    Awaiter operator co_await() const;

private:
    SequenceRecord* m_record = nullptr;
    uint32_t m_generation = 0;
};

struct SequenceHandle::Awaiter {
    SequenceHandle child;
    bool await_ready() const { return !child.running(); }
    bool await_suspend(std::coroutine_handle<Sequence::promise_type> h);
    void await_resume() const {}
};
inline SequenceHandle::Awaiter SequenceHandle::operator co_await() const { return Awaiter{*this}; }

struct WaitSeconds {
    double seconds;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const;
    void await_resume() const {}
};
struct WaitNextFrame {
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const;
    void await_resume() const {}
};
struct WaitEndOfFrame {
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const;
    void await_resume() const {}
};
template <class F>
struct WaitUntil {
    F predicate;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) const;
    void await_resume() const {}
};

/// waits this many seconds of game time, counted from now and rounded up to whole ticks
inline WaitSeconds wait(double seconds) { return WaitSeconds{seconds}; }
/// resumes in the next frame's sequence slot
inline WaitNextFrame nextFrame() { return {}; }
/// resumes at the end of this frame, after rendering
inline WaitEndOfFrame endOfFrame() { return {}; }
/// resumes in the first sequence slot, from the next frame on, where the predicate holds
template <class F>
WaitUntil<F> until(F predicate) {
    return WaitUntil<F>{std::move(predicate)};
}

/// Runs every component's sequences. Owned by the engine.
class Scheduler {
public:
    explicit Scheduler(const GameTime& time) : m_time(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Starts a sequence and runs it to its first suspension. The caller checks the owner is active.
    SequenceHandle start(Component& owner, std::string_view name, Sequence sequence);
    /// cancels every running instance of that name on that owner
    void stop(Component& owner, std::string_view name);
    /// cancels every sequence of the owner (deactivation, destruction)
    void stopAll(Component& owner);
    bool isRunning(const Component& owner, std::string_view name) const;

    /// called by the loop in its sequence slot, after the frame hooks
    void runDue();
    /// called by the loop after rendering
    void runEndOfFrame();

    /// sequences alive now (suspended or running)
    size_t liveCount() const { return m_liveCount; }

    // used by the awaiters
    const GameTime& time() const { return m_time; }
    void suspendOnChild(SequenceRecord* parent, SequenceRecord* child);
    SequenceHandle startChild(SequenceRecord* parent, Sequence sequence);

private:
    SequenceRecord* allocate();
    void resume(SequenceRecord* r);
    void finish(SequenceRecord* r);
    void cancel(SequenceRecord* r);
    void drainReady();
    void compact();
    bool isDue(const SequenceRecord& r) const;

    const GameTime& m_time;
    std::vector<std::unique_ptr<SequenceRecord>> m_pool;
    std::vector<SequenceRecord*> m_free;
    std::vector<SequenceRecord*> m_records;  ///< live records in start order; nullptr where one ended
    std::vector<SequenceRecord*> m_ready;    ///< waiters whose child has ended
    uint64_t m_nextOrder = 0;
    size_t m_liveCount = 0;
    size_t m_holes = 0;
    int m_passDepth = 0;
    int m_resumeDepth = 0;
    bool m_draining = false;
};

// ---- template and inline parts ----

void setWaiting(SequenceRecord* r, SequenceWait kind);

template <class F>
void WaitUntil<F>::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
    SequenceRecord* r = h.promise().record;
    setWaiting(r, SequenceWait::Condition);
    r->condition = [](const void* ctx) { return static_cast<bool>((*static_cast<const WaitUntil*>(ctx)).predicate()); };
    r->conditionContext = this;
}

inline auto Sequence::operator co_await() && {
    struct Awaiter {
        Sequence child;
        SequenceHandle started;
        bool await_ready() const { return false; }
        bool await_suspend(std::coroutine_handle<promise_type> h) {
            SequenceRecord* parent = h.promise().record;
            started = parent->scheduler->startChild(parent, std::move(child));
            if (!started.running()) return false;  // finished at once: carry on without a frame's delay
            return SequenceHandle::Awaiter{started}.await_suspend(h);
        }
        void await_resume() const {}
    };
    return Awaiter{std::move(*this), {}};
}

}  // namespace ju
