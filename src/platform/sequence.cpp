/*
 * Runs coroutines from a pool of records and recycles the memory of their frames. start() binds a
 * frame to a record and resumes it to its first suspension, where an awaiter writes into the
 * record what it waits for. runDue() and runEndOfFrame() walk the records in start order and
 * resume those whose wait is over. When a sequence ends, finish() queues the one awaiting it, and
 * drainReady() resumes that one once no other sequence is on the stack.
 */
#include "platform/sequence.h"

#include <cstdio>
#include <exception>

#include "platform/time.h"

namespace ju {

void Sequence::promise_type::unhandled_exception() {
    // Game code does not throw across a frame; a throw here is a programming error.
    std::fputs("fatal: exception escaped a timed sequence\n", stderr);
    std::terminate();
}

namespace {
// Recycled coroutine frames in size classes of 64 bytes; everything runs on the main thread.
constexpr std::size_t k_frameClass = 64;
constexpr std::size_t k_frameClasses = 64;  // up to 4 KB; larger frames use the heap directly
struct FreeFrame {
    FreeFrame* next;
};
FreeFrame* g_freeFrames[k_frameClasses] = {};

// Rounds up to whole classes: 1 to 64 bytes give class 1, 65 bytes class 2, and 4032 bytes class
// 63, the last one that is recycled.
std::size_t frameClass(std::size_t size) { return (size + k_frameClass - 1) / k_frameClass; }
}  // namespace

#ifdef __SANITIZE_ADDRESS__
// Under the address sanitizer every frame is its own heap block, so a use after the end of a
// sequence is caught.
constexpr bool k_recycleFrames = false;
#else
constexpr bool k_recycleFrames = true;
#endif

void* Sequence::promise_type::operator new(std::size_t size) {
    const std::size_t c = frameClass(size);
    if (!k_recycleFrames || c >= k_frameClasses) return ::operator new(size);
    if (FreeFrame* f = g_freeFrames[c]) {
        g_freeFrames[c] = f->next;
        return f;
    }
    // Allocates the full class size, not the requested one, so that the block fits any later frame
    // of its class.
    return ::operator new(c* k_frameClass);
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = frameClass(size);
    if (!k_recycleFrames || c >= k_frameClasses) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = g_freeFrames[c];
    g_freeFrames[c] = f;
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (m_handle) m_handle.destroy();
        m_handle = other.m_handle;
        other.m_handle = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (m_handle) m_handle.destroy();
}

// In frame 10 this sets frame 11 as the earliest, so even a wait of zero seconds does not resume
// in the current frame.
void setWaiting(SequenceRecord* r, SequenceWait kind) {
    r->wait = kind;
    r->notBeforeFrame = r->scheduler->time().frameCount() + 1;
}

void WaitSeconds::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
    SequenceRecord* r = h.promise().record;
    setWaiting(r, SequenceWait::Ticks);
    const GameTime& t = r->scheduler->time();
    r->dueTicks = t.ticks() + t.secondsToTicks(seconds);
}

void WaitNextFrame::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
    setWaiting(h.promise().record, SequenceWait::Frame);
}

void WaitEndOfFrame::await_suspend(std::coroutine_handle<Sequence::promise_type> h) const {
    SequenceRecord* r = h.promise().record;
    r->wait = SequenceWait::EndOfFrame;
    // The current frame, not the next, so a sequence suspended in the sequence slot still resumes
    // after this frame's rendering.
    r->notBeforeFrame = r->scheduler->time().frameCount();
}

bool SequenceHandle::Awaiter::await_suspend(std::coroutine_handle<Sequence::promise_type> h) {
    // Returning false lets the parent carry on at once; suspended on an ended child, it would have
    // nothing to wake it.
    if (!child.running()) return false;
    SequenceRecord* parent = h.promise().record;
    parent->scheduler->suspendOnChild(parent, child.m_record);
    return true;
}

Scheduler::~Scheduler() {
    for (SequenceRecord* r : m_records)
        if (r && r->handle) r->handle.destroy();
}

// Records stay allocated as long as the scheduler, so a handle to an ended sequence can still read
// its record.
SequenceRecord* Scheduler::allocate() {
    if (m_free.empty()) {
        m_pool.push_back(std::make_unique<SequenceRecord>());
        m_pool.back()->scheduler = this;
        return m_pool.back().get();
    }
    SequenceRecord* r = m_free.back();
    m_free.pop_back();
    return r;
}

SequenceHandle Scheduler::start(Component& owner, std::string_view name, Sequence sequence) {
    if (!sequence) return {};
    Sequence::Handle h = sequence.release();
    SequenceRecord* r = allocate();
    r->handle = h;
    r->owner = &owner;
    r->name.assign(name);
    r->order = m_nextOrder++;
    r->wait = SequenceWait::Running;
    r->waiter = nullptr;
    r->cancelled = false;
    r->running = false;
    r->live = true;
    r->condition = nullptr;
    // Set before the first resume, because the awaiters find the record through the promise.
    h.promise().record = r;
    m_records.push_back(r);
    ++m_liveCount;
    // Taken before resume(): a sequence that ends in its first step raises the generation, and
    // this handle then reports not running even if the record is reused.
    SequenceHandle handle(r, r->generation);
    resume(r);
    drainReady();
    return handle;
}

// The empty name keeps stop() on the parent's name from reaching the child; stopAll() does reach
// it through the shared owner.
SequenceHandle Scheduler::startChild(SequenceRecord* parent, Sequence sequence) {
    return start(*parent->owner, {}, std::move(sequence));
}

void Scheduler::suspendOnChild(SequenceRecord* parent, SequenceRecord* child) {
    parent->wait = SequenceWait::Child;
    child->waiter = parent;
}

void Scheduler::resume(SequenceRecord* r) {
    r->running = true;
    r->wait = SequenceWait::Running;
    ++m_resumeDepth;
    r->handle.resume();
    --m_resumeDepth;
    r->running = false;
    if (r->cancelled || r->handle.done()) finish(r);
}

void Scheduler::finish(SequenceRecord* r) {
    if (!r->live) return;
    r->handle.destroy();
    r->handle = {};
    r->live = false;
    ++r->generation;
    --m_liveCount;
    // A cancelled child gets here too, so stopping it lets its parent go on.
    if (SequenceRecord* w = r->waiter; w && w->live && w->wait == SequenceWait::Child) m_ready.push_back(w);
    r->waiter = nullptr;
    if (r->wait == SequenceWait::Child) {
        // Its child must not wake the record once it is reused.
        for (SequenceRecord* slot : m_records)
            if (slot && slot->waiter == r) slot->waiter = nullptr;
    }
    // Recent records sit at the back; the one that ends is most often the newest.
    for (size_t i = m_records.size(); i-- > 0;) {
        if (m_records[i] != r) continue;
        if (i + 1 == m_records.size()) {
            m_records.pop_back();
        } else {
            // A hole rather than an erase, so that the indexes of a pass in progress still point
            // at the same records.
            m_records[i] = nullptr;
            ++m_holes;
        }
        break;
    }
    m_free.push_back(r);
}

void Scheduler::cancel(SequenceRecord* r) {
    if (!r->live || r->cancelled) return;
    r->cancelled = true;
    // A running sequence is dropped by resume() when it next suspends.
    if (!r->running) finish(r);
}

void Scheduler::stop(Component& owner, std::string_view name) {
    for (size_t i = 0; i < m_records.size(); ++i) {
        SequenceRecord* r = m_records[i];
        if (r && r->owner == &owner && r->name == name) cancel(r);
    }
    drainReady();
}

void Scheduler::stopAll(Component& owner) {
    for (size_t i = 0; i < m_records.size(); ++i) {
        SequenceRecord* r = m_records[i];
        if (r && r->owner == &owner) cancel(r);
    }
    drainReady();
}

// A sequence cancelled in the middle of its step already counts as stopped.
bool Scheduler::isRunning(const Component& owner, std::string_view name) const {
    for (const SequenceRecord* r : m_records)
        if (r && r->owner == &owner && r->name == name && !r->cancelled) return true;
    return false;
}

bool Scheduler::isDue(const SequenceRecord& r) const {
    if (r.cancelled || r.running || m_time.frameCount() < r.notBeforeFrame) return false;
    switch (r.wait) {
        case SequenceWait::Ticks: return m_time.ticks() >= r.dueTicks;
        case SequenceWait::Frame: return true;
        // Reached only when the frame check above passes, so the predicate is not called in the
        // frame that began the wait.
        case SequenceWait::Condition: return r.condition(r.conditionContext);
        case SequenceWait::Running:
        case SequenceWait::EndOfFrame:
        case SequenceWait::Child: return false;
    }
    return false;
}

void Scheduler::drainReady() {
    // Waiters resume from here, at the top of the stack, never from inside another sequence.
    if (m_resumeDepth > 0 || m_draining) return;
    m_draining = true;
    // Goes by index because a resumed waiter may end and append its own waiter: if A awaits B and
    // B awaits C, the end of C can resume B and then A in this one loop.
    for (size_t i = 0; i < m_ready.size(); ++i) {
        SequenceRecord* w = m_ready[i];
        // The waiter may have been cancelled since it was queued, so its state is checked again.
        if (w->live && !w->cancelled && !w->running && w->wait == SequenceWait::Child) resume(w);
    }
    m_ready.clear();
    m_draining = false;
}

void Scheduler::runDue() {
    ++m_passDepth;
    // Sequences started during this pass have already run to their first suspension; they
    // wait at least until the next frame, so walking the growing list is harmless.
    for (size_t i = 0; i < m_records.size(); ++i) {
        SequenceRecord* r = m_records[i];
        if (r && isDue(*r)) {
            resume(r);
            drainReady();
        }
    }
    --m_passDepth;
    drainReady();
    compact();
}

void Scheduler::runEndOfFrame() {
    ++m_passDepth;
    const int64_t frame = m_time.frameCount();
    for (size_t i = 0; i < m_records.size(); ++i) {
        SequenceRecord* r = m_records[i];
        if (r && r->wait == SequenceWait::EndOfFrame && !r->cancelled && !r->running && r->notBeforeFrame <= frame) {
            resume(r);
            drainReady();
        }
    }
    --m_passDepth;
    drainReady();
    compact();
}

void Scheduler::compact() {
    // Removing holes shifts indexes, so it waits until no pass is walking the list; the remaining
    // records keep their start order.
    if (m_passDepth > 0 || m_holes == 0) return;
    std::erase(m_records, nullptr);
    m_holes = 0;
}

}  // namespace ju
