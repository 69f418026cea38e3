// The routine scheduler. A routine is never destroyed while it runs: stopping one from inside
// itself (its object switched off by its own step) only marks it, and it is freed afterwards.
#include "platform/Routine.h"

#include <cassert>
#include <exception>

#include "platform/Engine.h"
#include "platform/Time.h"

namespace Platform {

// Owns the coroutine frames of running routines and resumes them frame by frame. Start runs the
// first step at once, and ResumeDue later steps the entries whose wait is over. Stopping only
// marks an entry; Compact frees marked ones when no step is under way. An exception that escapes a
// routine ends the program.
void Routine::promise_type::unhandled_exception() { std::terminate(); }

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        // Leaves a single owner, so the coroutine frame is not destroyed twice.
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::Seconds;
    p.resumeAt = Engine::Get().time().time + static_cast<double>(seconds);
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e->handle) e->handle.destroy();
}

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = owner;
    entry->handle = routine.Release();
    // The entry lives on the heap, so this reference holds even if the step starts more routines
    // and entries_ reallocates.
    Entry& e = *entry;
    // Copied now because Compact may free the entry before the return, when the routine finishes
    // in its first step.
    const RoutineId id = e.id;
    entries_.push_back(std::move(entry));
    Step(e);
    if (depth_ == 0) Compact();
    return id;
}

void RoutineScheduler::Step(Entry& e) {
    if (e.stopped || !e.handle) return;
    // Set before resuming, so ResumeDue does not step a routine again in the frame that started
    // it.
    e.steppedInFrame = Engine::Get().time().frameCount;
    e.resuming = true;
    ++depth_;
    e.handle.resume();
    --depth_;
    e.resuming = false;
    if (e.handle.done()) e.stopped = true;
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& e : entries_)
        if (e->id == id) e->stopped = true;
    if (depth_ == 0) Compact();
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
    for (auto& e : entries_)
        if (e->owner == owner) e->stopped = true;
    if (depth_ == 0) Compact();
}

void RoutineScheduler::ResumeDue(double now) {
    const std::uint64_t frame = Engine::Get().time().frameCount;
    // Routines started during this pass are appended beyond count and wait for a later one.
    // Nothing is compacted while a step runs, so the indexes stay valid.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (e.stopped || e.steppedInFrame == frame) continue;
        const auto& p = e.handle.promise();
        // The margin absorbs rounding: 0.1 added eight times falls just short of 0.8, yet a wait
        // until 0.8 is due. Waits other than Seconds are due on the next frame.
        const bool due = p.wait != Routine::promise_type::Wait::Seconds || now + 1e-9 >= p.resumeAt;
        if (due) Step(e);
    }
    if (depth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        auto& e = entries_[i];
        // Destroying a coroutine that is not suspended is undefined behaviour, so one still
        // resuming is kept.
        if (e->stopped && !e->resuming) {
            if (e->handle) e->handle.destroy();
            continue;
        }
        if (out != i) entries_[out] = std::move(e);
        ++out;
    }
    entries_.resize(out);
}

std::size_t RoutineScheduler::RunningCount() const {
    std::size_t n = 0;
    for (const auto& e : entries_)
        if (!e->stopped) ++n;
    return n;
}

// A stopped routine reads as not running even before it is freed, as does an unknown id.
bool RoutineScheduler::IsRunning(RoutineId id) const {
    for (const auto& e : entries_)
        if (e->id == id) return !e->stopped;
    return false;
}

}  // namespace Platform
