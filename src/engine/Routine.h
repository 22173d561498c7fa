/*
 * A coroutine type for work spread over frames, and the awaiters it can wait on. An awaiter keeps
 * no time itself: it writes the kind of wait and its data into the promise and suspends, leaving
 * it to the holder of the handle to decide when to resume. Awaiting another Routine links the two
 * promises and passes control straight to the child, whose end passes it back. A Routine owns its
 * coroutine frame and destroys it unless the handle is released.
 */
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace Engine {

// A routine that runs across frames: a coroutine returning Routine that awaits NextFrame(),
// WaitForSeconds(s) (scaled time), WaitForSecondsRealtime(s), WaitUntil(pred) or another Routine.
class Routine {
public:
    enum class Wait { None, NextFrame, Seconds, SecondsRealtime, Until, Child };

    struct promise_type {
        // Tells which of the fields below applies: remaining for the two timed waits, until for
        // Until, child for Child.
        Wait wait = Wait::None;
        double remaining = 0;
        uint64_t waitFrame = 0;  // the frame in which the wait began; it counts from the next
        std::function<bool()> until;
        // Neither link owns its frame. The child belongs to the ChildAwaiter inside the parent's
        // frame, so destroying the parent destroys the child too.
        std::coroutine_handle<promise_type> child;
        std::coroutine_handle<promise_type> parent;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // Nothing runs at creation, so the handle can be stored or linked to a parent before the
        // first resume.
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            // Returning the parent's handle resumes it directly, without deepening the stack.
            // Without a parent, the no-op coroutine returns control to whoever called resume. The
            // finished frame stays suspended, so done() and error can still be read.
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto parent = h.promise().parent;
                if (parent) return parent;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        // Kept, not thrown out of resume: a waiting parent gets it rethrown in await_resume, and
        // for a top-level routine it stays here for the holder of the handle.
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            // Destroys the frame held so far, which the self-assignment test keeps from being the
            // one moved in.
            Reset();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    // The caller takes over the frame and must destroy it.
    Handle Release() { return std::exchange(_h, {}); }
    Handle handle() const { return _h; }
    bool Valid() const { return bool(_h); }

    // Awaiting a routine runs it at once until its first wait, and resumes the caller when it ends.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    friend struct ChildAwaiter;
    void Reset() {
        // Runs the destructors of the coroutine's locals. Only a suspended coroutine may be
        // destroyed, so a routine must not cause its own Routine to be reset while it is running.
        if (_h) _h.destroy();
        _h = {};
    }
    Handle _h;
};

struct Routine::ChildAwaiter {
    Routine child;
    // An empty or finished child does not suspend the caller.
    bool await_ready() const noexcept { return !child._h || child._h.done(); }
    // When A awaits B, A is marked Child and points to B, B points back to A, and B starts within
    // the same resume. Until B ends, B is the one to resume; resuming A would carry on past an
    // unfinished child.
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        parent.promise().wait = Wait::Child;
        parent.promise().child = child._h;
        child._h.promise().parent = parent;
        return child._h;
    }
    void await_resume() {
        if (child._h) {
            // Clears the link before the child's frame is destroyed along with this awaiter, and
            // before a rethrow can leave. The parent is empty when await_ready was true and
            // nothing was linked.
            if (child._h.promise().parent) child._h.promise().parent.promise().child = {};
            if (auto e = child._h.promise().error) std::rethrow_exception(e);
        }
    }
};
inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

namespace detail {
uint64_t CurrentFrame();
}

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::Wait::NextFrame;
        h.promise().waitFrame = detail::CurrentFrame();
    }
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    // Suspends even for zero seconds, so the code after the wait doesn't run in the same resume.
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::Wait::Seconds;
        h.promise().remaining = seconds;
        h.promise().waitFrame = detail::CurrentFrame();
    }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    double seconds;
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::Wait::SecondsRealtime;
        h.promise().remaining = seconds;
        h.promise().waitFrame = detail::CurrentFrame();
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    // A condition that already holds continues at once without suspending.
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = Routine::Wait::Until;
        // Moved into the promise, where the holder of the handle can reach it to test it again.
        h.promise().until = std::move(predicate);
        h.promise().waitFrame = detail::CurrentFrame();
    }
    void await_resume() const noexcept {}
};

// Handle to a started routine or delayed call; zero is none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace Engine
