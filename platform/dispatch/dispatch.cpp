#include "platform/dispatch/dispatch.h"

#include <pthread.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace pf {

// ---------------------------------------------------------------------------
// Which queue the calling code runs on: a chain of frames on the stack, so
// that sync work run for a waiting caller also counts as the caller's queue.

namespace {

struct Frame {
    const Queue* queue;
    const Frame* parent;
};

thread_local const Frame* tlsTop = nullptr;

class FrameScope {
public:
    FrameScope(const Queue* q, const Frame* parent) : frame_{q, parent}, saved_(tlsTop) {
        tlsTop = &frame_;
    }
    ~FrameScope() { tlsTop = saved_; }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

private:
    Frame frame_;
    const Frame* saved_;
};

using Work = std::function<void()>;
using Key = std::pair<TimePoint, uint64_t>;

// Longer delays are treated as this long, and time stops at the end of
// time, so that time arithmetic (wall time included) never overflows.
constexpr Duration kMaxDelay = std::chrono::hours(24 * 365 * 100);
constexpr TimePoint kEndOfTime = TimePoint{} + 2 * kMaxDelay;

TimePoint later(TimePoint t, Duration d) {
    d = std::clamp(d, Duration::zero(), kMaxDelay);
    return t >= kEndOfTime - d ? std::max(t, kEndOfTime) : t + d;
}

void nameThread(const std::string& label) {
    // Linux allows 15 characters.
    std::string name = label.substr(0, 15);
    pthread_setname_np(pthread_self(), name.c_str());
}

struct Entry {
    QueuePtr queue;
    Work work;
    std::shared_ptr<Timer> timer;  // set for a timer's tick
};

struct SyncState {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
};

class SyncSignal {
public:
    explicit SyncSignal(std::shared_ptr<SyncState> s) : s_(std::move(s)) {}
    ~SyncSignal() {
        std::lock_guard g(s_->m);
        s_->done = true;
        s_->cv.notify_all();
    }
    SyncSignal(const SyncSignal&) = delete;
    SyncSignal& operator=(const SyncSignal&) = delete;

private:
    std::shared_ptr<SyncState> s_;
};

struct ManualItem {
    QueuePtr queue;
    Work work;
    uint64_t seq = 0;
};

// The clock watches, in a list of their own so that a wake never runs under
// the dispatcher's lock: a waiter asks for the time while it holds its own.
struct Watches {
    std::mutex m;
    std::vector<const std::function<void()>*> list;
};

Watches& watches() {
    static Watches* w = new Watches;
    return *w;
}

// Called after the manual clock moved or went, without the dispatcher's lock.
void clockMoved() {
    auto& w = watches();
    std::lock_guard g(w.m);
    for (const auto* wake : w.list) (*wake)();
}

// Delayed calls and timers for every queue, the manual clock's state and the
// list manual mode runs from. Leaked on purpose: threads may use it at exit.
struct Dispatcher {
    std::mutex m;
    std::condition_variable timerCv;
    std::condition_variable manualCv;
    std::map<Key, Entry> timers;
    uint64_t seq = 0;
    bool timerThreadStarted = false;

    std::atomic<bool> manual{false};
    TimePoint manualNow;
    TimePoint steadyBase;
    WallTime wallBase;
    std::thread::id driver;
    std::deque<ManualItem> fifo;
    Duration otherThreadWait{0};

    std::atomic<bool> mainBound{false};
    std::thread::id mainThread;

    TimePoint nowLocked() const { return manual ? manualNow : std::chrono::steady_clock::now(); }

    void addLocked(TimePoint due, QueuePtr q, Work w, std::shared_ptr<Timer> timer = nullptr,
                   Key* keyOut = nullptr) {
        Key k{due, ++seq};
        timers.emplace(k, Entry{std::move(q), std::move(w), std::move(timer)});
        if (keyOut) *keyOut = k;
        if (manual) {
            manualCv.notify_all();
        } else {
            if (!timerThreadStarted) {
                timerThreadStarted = true;
                std::thread(&Dispatcher::timerThread, this).detach();
            }
            timerCv.notify_one();
        }
    }

    void timerThread() {
        nameThread("pf.timer");
        std::unique_lock l(m);
        for (;;) {
            if (manual || timers.empty()) {
                timerCv.wait(l);
                continue;
            }
            auto it = timers.begin();
            if (it->first.first > std::chrono::steady_clock::now()) {
                // A copy: the entry may be cancelled and freed while this thread waits.
                TimePoint due = it->first.first;
                timerCv.wait_until(l, due);
                continue;
            }
            Entry e = std::move(it->second);
            timers.erase(it);
            l.unlock();
            e.queue->async(std::move(e.work));
            e = Entry{};
            l.lock();
        }
    }

    // Takes everything pending so it can be destroyed outside the lock.
    void discardLocked(std::map<Key, Entry>& t, std::deque<ManualItem>& f) {
        t.swap(timers);
        f.swap(fifo);
    }

    // Runs the manual list and what is due until nothing is left.
    void drain() {
        for (;;) {
            ManualItem item;
            {
                std::lock_guard g(m);
                if (!manual) return;
                if (!fifo.empty()) {
                    item = std::move(fifo.front());
                    fifo.pop_front();
                } else if (!timers.empty() && timers.begin()->first.first <= manualNow) {
                    auto it = timers.begin();
                    item.queue = std::move(it->second.queue);
                    item.work = std::move(it->second.work);
                    timers.erase(it);
                } else {
                    return;
                }
            }
            FrameScope scope(item.queue.get(), nullptr);
            item.work();
        }
    }

    // Moves the manual clock to the next due time if it is no later than
    // `limit`; false when nothing is due by then.
    bool stepTo(TimePoint limit) {
        std::lock_guard g(m);
        if (!manual || timers.empty()) return false;
        TimePoint due = timers.begin()->first.first;
        if (due > limit) return false;
        manualNow = std::max(manualNow, due);
        return true;
    }

    void advance(Duration d) {
        TimePoint target;
        {
            std::lock_guard g(m);
            target = later(manualNow, d);
        }
        for (;;) {
            drain();
            if (!stepTo(target)) break;
            clockMoved();
        }
        {
            std::lock_guard g(m);
            manualNow = std::max(manualNow, target);
        }
        clockMoved();
        drain();
    }

    // Idle under the manual clock: waits (in real time, up to the set limit)
    // for another thread to post work or a delayed call due by `deadline`,
    // or for `done`. True when there is news.
    bool waitForOtherThreads(const std::function<bool()>& done, TimePoint deadline) {
        constexpr Duration kPollSlice = std::chrono::milliseconds(5);
        std::unique_lock l(m);
        auto until = later(std::chrono::steady_clock::now(), otherThreadWait);
        for (;;) {
            if (!fifo.empty() || (!timers.empty() && timers.begin()->first.first <= deadline))
                return true;
            auto t = std::chrono::steady_clock::now();
            if (t >= until) return false;
            manualCv.wait_until(l, std::min(until, t + kPollSlice));
            l.unlock();
            bool isDone = done();
            l.lock();
            if (isDone) return true;
        }
    }

    bool onDriver() const { return manual && std::this_thread::get_id() == driver; }
};

Dispatcher& dispatcher() {
    static Dispatcher* d = new Dispatcher;
    return *d;
}

// ---------------------------------------------------------------------------
// The main run loop's state (real mode).

struct MainLoop {
    std::mutex m;
    std::condition_variable cv;
    std::deque<Work> q;
    // Held while the wakeup runs, so that once setWakeup returns the old
    // one is never called again.
    std::mutex wakeMutex;
    std::function<void()> wakeup;
    std::atomic<bool> wakePending{false};
    std::atomic<bool> tracking{false};
    std::atomic<bool> stopRequested{false};
    // Ticks held back: default-mode timers' while tracking, tracking-mode
    // timers' while not; each with the generation of the tick.
    std::vector<std::pair<std::shared_ptr<Timer>, uint64_t>> held;
    std::vector<std::pair<std::shared_ptr<Timer>, uint64_t>> heldForTracking;
};

MainLoop& mainLoop() {
    static MainLoop* l = new MainLoop;
    return *l;
}

bool onBoundMainThread() {
    auto& d = dispatcher();
    if (d.manual) return std::this_thread::get_id() == d.driver;
    return d.mainBound.load(std::memory_order_acquire) &&
           std::this_thread::get_id() == d.mainThread;
}

// The caller's chain, with the main queue standing in on the main thread
// outside any work.
const Frame* callerChain() {
    if (tlsTop) return tlsTop;
    if (onBoundMainThread()) {
        static const Frame mainFrame{mainQueue().get(), nullptr};
        return &mainFrame;
    }
    return nullptr;
}

void bindMainIfUnbound() {
    auto& d = dispatcher();
    if (d.mainBound.load(std::memory_order_acquire)) return;
    std::lock_guard g(d.m);
    if (!d.mainBound) {
        d.mainThread = std::this_thread::get_id();
        d.mainBound.store(true, std::memory_order_release);
    }
}

// ---------------------------------------------------------------------------
// Queue kinds.

class MainQueue final : public Queue {
public:
    MainQueue() : Queue(Kind::Main, "main") {}

private:
    void enqueue(Work work) override {
        auto& l = mainLoop();
        bool wake;
        {
            std::lock_guard g(l.m);
            l.q.push_back(std::move(work));
            wake = !l.wakePending.exchange(true);
        }
        l.cv.notify_all();
        if (wake) {
            std::lock_guard g(l.wakeMutex);
            if (l.wakeup) l.wakeup();
        }
    }
};

struct Pool {
    struct Item {
        const Queue* queue;
        Work work;
    };
    std::mutex m;
    std::condition_variable cv;
    std::deque<Item> high, low;
    bool started = false;

    void post(const Queue* q, bool isLow, Work w) {
        {
            std::lock_guard g(m);
            if (!started) {
                started = true;
                unsigned n = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
                for (unsigned i = 0; i < n; ++i) std::thread(&Pool::worker, this).detach();
            }
            (isLow ? low : high).push_back(Item{q, std::move(w)});
        }
        cv.notify_one();
    }

    void worker() {
        nameThread("pf.global");
        std::unique_lock l(m);
        for (;;) {
            cv.wait(l, [&] { return !high.empty() || !low.empty(); });
            auto& from = high.empty() ? low : high;
            Item item = std::move(from.front());
            from.pop_front();
            l.unlock();
            {
                FrameScope scope(item.queue, nullptr);
                item.work();
            }
            item.work = nullptr;
            l.lock();
        }
    }
};

Pool& pool() {
    static Pool* p = new Pool;
    return *p;
}

class ConcurrentQueue final : public Queue {
public:
    ConcurrentQueue(bool low, std::string label)
        : Queue(Kind::Concurrent, std::move(label)), low_(low) {}

private:
    void enqueue(Work work) override { pool().post(this, low_, std::move(work)); }
    bool low_;
};

// Shared with the queue's thread, which may outlive the queue object by a
// moment when the last reference drops on that thread.
struct SerialState {
    std::mutex m;
    std::condition_variable cv;
    std::deque<Work> q;
    bool stop = false;
    // Pending work keeps the queue alive.
    QueuePtr keepAlive;
};

class SerialQueue final : public Queue {
public:
    explicit SerialQueue(std::string label)
        : Queue(Kind::Serial, std::move(label)), st_(std::make_shared<SerialState>()) {}

    ~SerialQueue() override {
        {
            std::lock_guard g(st_->m);
            st_->stop = true;
        }
        st_->cv.notify_all();
        if (thread_.joinable()) {
            if (thread_.get_id() == std::this_thread::get_id())
                thread_.detach();
            else
                thread_.join();
        }
    }

private:
    void enqueue(Work work) override {
        {
            std::lock_guard g(st_->m);
            if (!thread_.joinable())
                thread_ = std::thread(&SerialQueue::worker, st_, this, label());
            if (!st_->keepAlive) st_->keepAlive = shared_from_this();
            st_->q.push_back(std::move(work));
        }
        st_->cv.notify_one();
    }

    static void worker(std::shared_ptr<SerialState> st, const Queue* self, std::string label) {
        nameThread(label);
        std::deque<Work> batch;  // taken whole, so posters rarely meet the worker on the lock
        std::unique_lock l(st->m);
        for (;;) {
            st->cv.wait(l, [&] { return !st->q.empty() || st->stop; });
            if (st->q.empty()) return;
            batch.swap(st->q);
            l.unlock();
            {
                FrameScope scope(self, nullptr);
                while (!batch.empty()) {
                    batch.front()();
                    batch.pop_front();
                }
            }
            l.lock();
            if (st->q.empty() && st->keepAlive) {
                QueuePtr last = std::move(st->keepAlive);
                l.unlock();
                last.reset();  // may end the queue, on this very thread
                l.lock();
            }
        }
    }

    std::shared_ptr<SerialState> st_;
    std::thread thread_;
};

}  // namespace

// ---------------------------------------------------------------------------
// Queue.

struct QueueAccess {
    static void enqueue(Queue& q, Work w) { q.enqueue(std::move(w)); }
};

Queue::Queue(Kind kind, std::string label) : kind_(kind), label_(std::move(label)) {}
Queue::~Queue() = default;

void Queue::async(std::function<void()> work) {
    if (!work) return;
    auto& d = dispatcher();
    if (d.manual.load(std::memory_order_acquire)) {
        std::unique_lock l(d.m);
        if (d.manual) {
            d.fifo.push_back(ManualItem{shared_from_this(), std::move(work), ++d.seq});
            l.unlock();
            d.manualCv.notify_all();
            return;
        }
    }
    enqueue(std::move(work));
}

void Queue::sync(const std::function<void()>& work) {
    if (!work) return;
    if (isCurrent()) {
        work();
        return;
    }
    const Frame* caller = callerChain();
    auto& d = dispatcher();
    if (kind_ == Kind::Concurrent) {
        FrameScope scope(this, caller);
        work();
        return;
    }
    if (d.onDriver()) {
        // Run what was posted here before, in order, then the work itself.
        uint64_t limit;
        {
            std::lock_guard g(d.m);
            limit = d.seq;
        }
        for (;;) {
            ManualItem item;
            {
                std::lock_guard g(d.m);
                auto it = std::find_if(d.fifo.begin(), d.fifo.end(), [&](const ManualItem& i) {
                    return i.queue.get() == this && i.seq <= limit;
                });
                if (it == d.fifo.end()) break;
                item = std::move(*it);
                d.fifo.erase(it);
            }
            FrameScope scope(this, nullptr);
            item.work();
        }
        FrameScope scope(this, caller);
        work();
        return;
    }
    // The caller wakes when the posted work is gone: run, or discarded
    // along with a manual clock, so that it never waits for nothing.
    auto state = std::make_shared<SyncState>();
    auto signal = std::make_shared<SyncSignal>(state);
    async([signal = std::move(signal), &work, caller, this] {
        FrameScope scope(this, caller);
        work();
    });
    std::unique_lock l(state->m);
    state->cv.wait(l, [&] { return state->done; });
}

void Queue::after(Duration delay, std::function<void()> work) {
    if (!work) return;
    auto& d = dispatcher();
    std::lock_guard g(d.m);
    d.addLocked(later(d.nowLocked(), delay), shared_from_this(), std::move(work));
}

bool Queue::isCurrent() const {
    for (const Frame* f = callerChain(); f; f = f->parent)
        if (f->queue == this) return true;
    return false;
}

const QueuePtr& mainQueue() {
    static QueuePtr* q = new QueuePtr(std::make_shared<MainQueue>());
    return *q;
}

const QueuePtr& globalQueue(QueuePriority priority) {
    static QueuePtr* def = new QueuePtr(std::make_shared<ConcurrentQueue>(false, "global"));
    static QueuePtr* low = new QueuePtr(std::make_shared<ConcurrentQueue>(true, "global.low"));
    return priority == QueuePriority::Low ? *low : *def;
}

QueuePtr makeSerialQueue(std::string label) {
    return std::make_shared<SerialQueue>(std::move(label));
}

QueuePtr currentQueue() {
    const Frame* f = callerChain();
    if (!f) return nullptr;
    return const_cast<Queue*>(f->queue)->shared_from_this();
}

bool isMainThread() {
    return mainQueue()->isCurrent();
}

// ---------------------------------------------------------------------------
// Clock.

TimePoint now() {
    auto& d = dispatcher();
    if (!d.manual.load(std::memory_order_acquire)) return std::chrono::steady_clock::now();
    std::lock_guard g(d.m);
    return d.nowLocked();
}

WallTime wallNow() {
    auto& d = dispatcher();
    if (!d.manual.load(std::memory_order_acquire)) return std::chrono::system_clock::now();
    std::lock_guard g(d.m);
    if (!d.manual) return std::chrono::system_clock::now();
    return d.wallBase + std::chrono::duration_cast<WallTime::duration>(d.manualNow - d.steadyBase);
}

Duration fromSeconds(double s) {
    constexpr double kLimit = 100.0 * 365 * 24 * 3600;
    if (std::isnan(s)) return Duration::zero();
    s = std::clamp(s, -kLimit, kLimit);
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(s));
}

bool manualClockInstalled() {
    return dispatcher().manual.load(std::memory_order_acquire);
}

ManualClock* ManualClock::installed_ = nullptr;

ManualClock::ManualClock() : ManualClock(std::chrono::system_clock::now()) {}

ManualClock::ManualClock(WallTime wallStart) {
    auto& d = dispatcher();
    std::map<Key, Entry> t;
    std::deque<ManualItem> f;
    std::deque<Work> mainWork;
    {
        std::lock_guard g(d.m);
        if (d.manual) {
            std::fputs("pf::ManualClock: a manual clock is already installed\n", stderr);
            std::abort();
        }
        d.discardLocked(t, f);
        d.manual = true;
        d.manualNow = std::chrono::steady_clock::now();
        d.steadyBase = d.manualNow;
        d.wallBase = wallStart;
        d.driver = std::this_thread::get_id();
        d.otherThreadWait = Duration::zero();
    }
    installed_ = this;
    auto& l = mainLoop();
    std::vector<std::pair<std::shared_ptr<Timer>, uint64_t>> held, heldForTracking;
    {
        std::lock_guard g(l.m);
        mainWork.swap(l.q);
        held.swap(l.held);
        heldForTracking.swap(l.heldForTracking);
        l.wakePending = false;
    }
    l.tracking = false;
}

ManualClock::~ManualClock() {
    auto& d = dispatcher();
    std::map<Key, Entry> t;
    std::deque<ManualItem> f;
    {
        std::lock_guard g(d.m);
        d.discardLocked(t, f);
        d.manual = false;
    }
    installed_ = nullptr;
    clockMoved();
    for (auto& [key, e] : t)
        if (e.timer) e.timer->invalidate();
    auto& l = mainLoop();
    std::vector<std::pair<std::shared_ptr<Timer>, uint64_t>> held, heldForTracking;
    {
        std::lock_guard g(l.m);
        held.swap(l.held);
        heldForTracking.swap(l.heldForTracking);
        l.wakePending = false;
    }
    l.tracking = false;
    for (auto& h : held) h.first->invalidate();
    for (auto& h : heldForTracking) h.first->invalidate();
}

ManualClock* ManualClock::installed() {
    return installed_;
}

void ManualClock::advance(Duration d) {
    dispatcher().advance(d);
}
void ManualClock::runUntilIdle() {
    dispatcher().drain();
}

TimePoint ManualClock::now() const {
    return pf::now();
}
WallTime ManualClock::wallNow() const {
    return pf::wallNow();
}

void ManualClock::setWallNow(WallTime t) {
    auto& d = dispatcher();
    std::lock_guard g(d.m);
    d.wallBase = t;
    d.steadyBase = d.manualNow;
}

void ManualClock::setOtherThreadWait(Duration limit) {
    auto& d = dispatcher();
    std::lock_guard g(d.m);
    d.otherThreadWait = limit;
}

ClockWatch::ClockWatch(std::function<void()> wake) : wake_(std::move(wake)) {
    auto& w = watches();
    std::lock_guard g(w.m);
    w.list.push_back(&wake_);
}

ClockWatch::~ClockWatch() {
    auto& w = watches();
    std::lock_guard g(w.m);
    w.list.erase(std::find(w.list.begin(), w.list.end(), &wake_));
}

bool waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, TimePoint deadline,
               const std::function<bool()>& ready) {
    const bool manual = manualClockInstalled();
    for (;;) {
        if (ready()) return true;
        // A deadline read off one clock means nothing on the other.
        if (manualClockInstalled() != manual || now() >= deadline) return false;
        if (!manual) {
            cv.wait_until(lock, deadline);
            continue;
        }
        // Watched before the last look, so that a move after the look wakes the wait.
        std::mutex* m = lock.mutex();
        lock.unlock();
        {
            ClockWatch watch([m, &cv] {
                std::lock_guard g(*m);
                cv.notify_all();
            });
            lock.lock();
            if (!ready() && now() < deadline && manualClockInstalled()) cv.wait(lock);
            lock.unlock();
        }
        lock.lock();
    }
}

// ---------------------------------------------------------------------------
// Run loop.

static void releaseHeldTimer(const std::shared_ptr<Timer>& t, uint64_t gen);

RunLoop& RunLoop::main() {
    static RunLoop loop;
    return loop;
}

void RunLoop::bindToCurrentThread() {
    auto& d = dispatcher();
    std::lock_guard g(d.m);
    d.mainThread = std::this_thread::get_id();
    d.mainBound.store(true, std::memory_order_release);
}

bool RunLoop::runOnce() {
    auto& d = dispatcher();
    if (d.manual) {
        if (d.onDriver()) d.drain();
        return false;
    }
    bindMainIfUnbound();
    if (!onBoundMainThread()) return false;
    auto& l = mainLoop();
    size_t n;
    {
        std::lock_guard g(l.m);
        l.wakePending = false;
        n = l.q.size();
    }
    const Queue* main = mainQueue().get();
    for (size_t i = 0; i < n; ++i) {
        Work w;
        {
            std::lock_guard g(l.m);
            if (l.q.empty()) break;
            w = std::move(l.q.front());
            l.q.pop_front();
        }
        FrameScope scope(main, nullptr);
        w();
    }
    std::lock_guard g(l.m);
    return !l.q.empty();
}

void RunLoop::setWakeup(std::function<void()> wakeup) {
    auto& l = mainLoop();
    std::lock_guard g(l.wakeMutex);
    std::swap(l.wakeup, wakeup);
}

bool RunLoop::runUntil(const std::function<bool()>& done, Duration timeout) {
    constexpr Duration kPollSlice = std::chrono::milliseconds(5);
    auto& d = dispatcher();
    if (d.onDriver()) {
        TimePoint deadline = later(now(), timeout);
        for (;;) {
            d.drain();
            if (done()) return true;
            if (d.stepTo(deadline)) {
                clockMoved();
                continue;
            }
            if (d.waitForOtherThreads(done, deadline)) continue;
            {
                std::lock_guard g(d.m);
                d.manualNow = std::max(d.manualNow, deadline);
            }
            clockMoved();
            d.drain();
            return done();
        }
    }
    auto until = later(std::chrono::steady_clock::now(), timeout);
    if (!d.manual) bindMainIfUnbound();
    if (d.manual || !onBoundMainThread()) {
        // Not the thread that runs the loop: only watch for the condition.
        while (!done()) {
            if (std::chrono::steady_clock::now() >= until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    auto& l = mainLoop();
    for (;;) {
        runOnce();
        if (done()) return true;
        auto t = std::chrono::steady_clock::now();
        if (t >= until) return false;
        std::unique_lock g(l.m);
        l.cv.wait_until(g, std::min(until, t + kPollSlice), [&] { return !l.q.empty(); });
    }
}

bool RunLoop::runUntil(const std::atomic<bool>& flag, Duration timeout) {
    return runUntil([&] { return flag.load(); }, timeout);
}

bool RunLoop::runUntil(const bool& flag, Duration timeout) {
    return runUntil([&] { return flag; }, timeout);
}

void RunLoop::runUntilIdle() {
    while (runOnce()) {
    }
}

void RunLoop::run() {
    auto& l = mainLoop();
    auto& d = dispatcher();
    if (d.manual) {
        runOnce();
    } else {
        bindMainIfUnbound();
        while (!l.stopRequested) {
            if (runOnce()) continue;
            std::unique_lock g(l.m);
            l.cv.wait(g, [&] { return !l.q.empty() || l.stopRequested; });
        }
    }
    l.stopRequested = false;
}

void RunLoop::stop() {
    auto& l = mainLoop();
    {
        std::lock_guard g(l.m);
        l.stopRequested = true;
    }
    l.cv.notify_all();
}

void RunLoop::setTracking(bool tracking) {
    auto& l = mainLoop();
    std::vector<std::pair<std::shared_ptr<Timer>, uint64_t>> held;
    {
        std::lock_guard g(l.m);
        l.tracking = tracking;
        held.swap(tracking ? l.heldForTracking : l.held);
    }
    for (auto& [t, gen] : held) releaseHeldTimer(t, gen);
}

bool RunLoop::isTracking() const {
    return mainLoop().tracking;
}

// ---------------------------------------------------------------------------
// Timer.

struct Timer::Impl {
    QueuePtr queue;
    // Guarded by the dispatcher's lock.
    std::shared_ptr<Fire> fire;
    TimePoint fireDate;
    uint64_t generation = 0;
    bool scheduled = false;
    Key key{};
    std::atomic<bool> valid{true};

    // Puts the timer on the clock for its fire date. Caller holds the lock.
    static void armLocked(Dispatcher& d, const std::shared_ptr<Timer>& t) {
        Impl& i = *t->impl_;
        uint64_t gen = ++i.generation;
        i.scheduled = true;
        d.addLocked(
            i.fireDate, i.queue, [t, gen] { onDue(t, gen); }, t, &i.key);
    }

    static void onDue(const std::shared_ptr<Timer>& t, uint64_t gen) {
        auto& d = dispatcher();
        Impl& i = *t->impl_;
        {
            std::lock_guard g(d.m);
            if (!i.valid || gen != i.generation) return;
            i.scheduled = false;
        }
        if (t->mode_ != TimerMode::Common && i.queue == mainQueue()) {
            auto& l = mainLoop();
            std::lock_guard g(l.m);
            if (t->mode_ == TimerMode::Default && l.tracking) {
                l.held.emplace_back(t, gen);
                return;
            }
            if (t->mode_ == TimerMode::Tracking && !l.tracking) {
                l.heldForTracking.emplace_back(t, gen);
                return;
            }
        }
        fireNow(t, gen);
    }

    static void fireNow(const std::shared_ptr<Timer>& t, uint64_t gen) {
        auto& d = dispatcher();
        Impl& i = *t->impl_;
        std::shared_ptr<Fire> f;
        {
            std::lock_guard g(d.m);
            if (!i.valid || gen != i.generation) return;
            f = i.fire;
        }
        if (f && *f) (*f)(*t);
        if (!t->repeats_) {
            t->invalidate();
            return;
        }
        std::shared_ptr<Fire> dropped;  // released after the lock
        std::lock_guard g(d.m);
        if (!i.valid || gen != i.generation) return;
        TimePoint n = d.nowLocked();
        TimePoint next = later(i.fireDate, t->interval_);
        if (next <= n) {
            auto missed = (n - i.fireDate) / t->interval_;
            next = later(n, t->interval_ - (n - i.fireDate - missed * t->interval_));
        }
        if (next <= n) {
            // Only at the end of time: it can never fire again.
            i.valid = false;
            dropped = std::move(i.fire);
            return;
        }
        i.fireDate = next;
        armLocked(d, t);
    }

    // The mode changed: a held tick fires now, on its queue, unless its timer
    // was invalidated or moved to another date meanwhile.
    static void release(const std::shared_ptr<Timer>& t, uint64_t gen) {
        {
            std::lock_guard g(dispatcher().m);
            if (!t->impl_->valid || gen != t->impl_->generation) return;
        }
        t->impl_->queue->async([t, gen] { onDue(t, gen); });
    }
};

static void releaseHeldTimer(const std::shared_ptr<Timer>& t, uint64_t gen) {
    Timer::Impl::release(t, gen);
}

Timer::Timer(Duration interval, bool repeats, TimerMode mode, QueuePtr queue, Fire fire)
    : interval_(interval), repeats_(repeats), mode_(mode), impl_(std::make_unique<Impl>()) {
    impl_->queue = std::move(queue);
    impl_->fire = std::make_shared<Fire>(std::move(fire));
}

Timer::~Timer() = default;

std::shared_ptr<Timer> Timer::scheduled(Duration interval, bool repeats, Fire fire, TimerMode mode,
                                        QueuePtr queue) {
    constexpr Duration kMinRepeat = std::chrono::microseconds(100);
    if (repeats) interval = std::max(interval, kMinRepeat);
    interval = std::clamp(interval, Duration::zero(), kMaxDelay);
    if (!queue) queue = mainQueue();
    std::shared_ptr<Timer> t(new Timer(interval, repeats, mode, std::move(queue), std::move(fire)));
    auto& d = dispatcher();
    std::lock_guard g(d.m);
    t->impl_->fireDate = later(d.nowLocked(), interval);
    Impl::armLocked(d, t);
    return t;
}

void Timer::invalidate() {
    auto self = shared_from_this();
    auto& d = dispatcher();
    std::shared_ptr<Fire> f;
    Entry e;
    {
        std::lock_guard g(d.m);
        if (!impl_->valid) return;
        impl_->valid = false;
        f = std::move(impl_->fire);
        if (impl_->scheduled) {
            auto it = d.timers.find(impl_->key);
            if (it != d.timers.end()) {
                e = std::move(it->second);
                d.timers.erase(it);
            }
            impl_->scheduled = false;
        }
    }
}

bool Timer::isValid() const {
    return impl_->valid;
}

TimePoint Timer::fireDate() const {
    std::lock_guard g(dispatcher().m);
    return impl_->fireDate;
}

TimePoint Timer::distantFuture() {
    return kEndOfTime;
}

void Timer::setFireDate(TimePoint date) {
    auto self = shared_from_this();
    auto& d = dispatcher();
    Entry old;  // released after the lock: it holds the timer's tick
    std::lock_guard g(d.m);
    if (!impl_->valid) return;
    if (impl_->scheduled) {
        auto it = d.timers.find(impl_->key);
        if (it != d.timers.end()) {
            old = std::move(it->second);
            d.timers.erase(it);
        }
    }
    // A past date fires at once and the interval counts from then, not from the date.
    impl_->fireDate = std::clamp(date, d.nowLocked(), kEndOfTime);
    Impl::armLocked(d, self);
}

void Timer::fire() {
    auto self = shared_from_this();
    std::shared_ptr<Fire> f;
    {
        std::lock_guard g(dispatcher().m);
        if (!impl_->valid) return;
        f = impl_->fire;
    }
    if (f && *f) (*f)(*this);
    if (!repeats_) invalidate();
}

}  // namespace pf
