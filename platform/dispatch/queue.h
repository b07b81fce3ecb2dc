// Queues of work: the main queue (run by the main run loop), serial queues
// (one thread each, work in posting order) and the global concurrent pool.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/dispatch/clock.h"

namespace pf {

class Queue;
using QueuePtr = std::shared_ptr<Queue>;

enum class QueuePriority { Default, Low };

class Queue : public std::enable_shared_from_this<Queue> {
public:
    enum class Kind { Main, Serial, Concurrent };

    virtual ~Queue();
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;

    // Runs `work` later on this queue. Callable from any thread. Pending
    // work keeps the queue alive, as do delayed calls aimed at it.
    void async(std::function<void()> work);
    // Runs `work` on this queue and waits for it. When the caller is already
    // on this queue (or inside a sync call made from it) the work runs at
    // once in place instead of deadlocking. On the concurrent pool it runs
    // on the calling thread. Deadlocks when the queue is blocked waiting for
    // the caller by other means, or when it is the main queue and nothing
    // drives the main loop. Under the manual clock, on the test thread, it
    // first runs the work posted to this queue before it; from another
    // thread it waits for the test to run it (and returns without running
    // it if the clock is removed first).
    void sync(const std::function<void()>& work);
    // Runs `work` on this queue once `delay` has passed on the clock. Not
    // cancellable; a delay of zero or less means "as soon as possible".
    void after(Duration delay, std::function<void()> work);

    // True when the calling code runs on this queue: in its work, inside a
    // sync call made from it, or (main queue) on the main thread outside any
    // queue's work.
    bool isCurrent() const;

    Kind kind() const { return kind_; }
    const std::string& label() const { return label_; }

protected:
    Queue(Kind kind, std::string label);

private:
    friend struct QueueAccess;
    // Hands work to the real executor (threads or the main run loop).
    virtual void enqueue(std::function<void()> work) = 0;

    Kind kind_;
    std::string label_;
};

// The queue of the main run loop: UI work and answers for the UI go here.
const QueuePtr& mainQueue();
// The shared concurrent pool; low-priority work starts only when no
// default-priority work is waiting.
const QueuePtr& globalQueue(QueuePriority priority = QueuePriority::Default);
// A new serial queue with a thread of its own (started on first use, ended
// once the queue is dropped and its work is done).
QueuePtr makeSerialQueue(std::string label);
// The queue the calling code runs on (the innermost one), the main queue on
// the main thread outside any work, else null.
QueuePtr currentQueue();
// Whether the calling code runs as the main queue (with the manual clock,
// background work runs on the test thread but does not count).
bool isMainThread();

}  // namespace pf
