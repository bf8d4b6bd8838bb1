#pragma once
// Work handed to another thread through Qt, marked with a HandOff so that a
// thread-sanitized build sees what is in fact so: everything made before the
// hand-over is seen by the work. Include it where Qt Core is linked.

#include "platform/HandOff.h"
#include "platform/UsableCores.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QRunnable>
#include <QThreadPool>

#include <algorithm>
#include <optional>
#include <type_traits>
#include <utility>

namespace vt {

namespace detail {

// A pool job made and filled on the starting thread. (Given as a bare
// function, the job would be kept in a runnable that Qt makes, whose memory
// and first read by the pool thread the sanitizer cannot place.) The pool
// thread takes the hand-over before it reads the job; the pool deletes it
// after the run, on that thread.
template <class Job>
class HandedRunnable final : public QRunnable {
public:
    explicit HandedRunnable(Job job) : job_(std::move(job)) { handOff_.give(); }
    ~HandedRunnable() override { handOff_.take(); }

    void run() override
    {
        handOff_.take();
        job_();
    }

private:
    HandOff handOff_;
    Job job_;
};

// A call queued to another thread. Qt moves it into the event it posts, inside
// invokeMethod, after the caller's last word; so each move gives the
// hand-over once it has written. The receiving thread takes it before it
// reads anything else: when it calls it, or when it lets it go uncalled (its
// receiver gone first).
//
// Qt keeps the call alive from both ends: the event on the receiving thread
// and invokeMethod on the sending one, and whichever lets go last deletes
// it. So the receiving thread drops what the call holds right after calling
// it, on the thread that used it (a capture's destructor may touch what only
// that thread may), and then hands back, so that a sending thread that
// deletes the call afterwards is seen to come after all of that.
template <class Work>
class HandedCall {
public:
    explicit HandedCall(Work work) : work_(std::move(work)) { handOff_.give(); }
    HandedCall(HandedCall&& other) : handOff_(other.handOff_), work_(std::move(other.work_)) { handOff_.give(); }
    HandedCall& operator=(HandedCall&&) = delete;
    ~HandedCall() { handOff_.take(); }

    void operator()()
    {
        handOff_.take();
        if (work_) {
            (*work_)();
            work_.reset();
        }
        handOff_.give();
    }

private:
    HandOff handOff_;
    std::optional<Work> work_;
};

}  // namespace detail

// Starts `job` on `pool`.
template <class Job>
void startOn(QThreadPool& pool, Job&& job)
{
    pool.start(new detail::HandedRunnable<std::decay_t<Job>>(std::forward<Job>(job)));
}

// Sizes `pool` by the cores this process can keep busy, never below `least`
// threads. Qt sizes a pool by the cores the process may run on, so a quota
// its control groups set would put several threads on each core it gets.
inline void sizeByUsableCores(QThreadPool& pool, int least = 1)
{
    pool.setMaxThreadCount(std::max(least, static_cast<int>(usableCores())));
}

namespace detail {

// A pool of the program's own, one for each `Kind`, made at its first use and
// kept for the program's life. Its jobs are waited for as the application
// object goes, before that object's last events are dropped, so that none
// outlives what it uses.
template <class Kind>
QThreadPool& ownPool()
{
    static QThreadPool* const pool = [] {
        qAddPostRoutine([] { ownPool<Kind>().waitForDone(); });
        return new QThreadPool;
    }();
    return *pool;
}

struct ShortJobs;
struct LongJobs;
inline QThreadPool& shortJobs() { return ownPool<ShortJobs>(); }
inline QThreadPool& longJobs() { return ownPool<LongJobs>(); }

}  // namespace detail

// The pool for short jobs of any part of the program: sized again each time
// it is asked for, so a quota changed while the program runs holds from the
// next job on. Not Qt's global pool: Qt's raster engine fills and converts
// large pictures in parts on that one while the window's thread waits for
// them, so a paint would queue behind every load the program has running.
inline QThreadPool& sharedPool()
{
    QThreadPool& pool = detail::shortJobs();
    sizeByUsableCores(pool);
    return pool;
}

// A pool of its own for jobs that run for minutes (a transcription, a model
// download): on the shared pool, whose threads a one-core quota brings down to
// one, every short load would queue behind such a job. Sized again each time
// it is asked for, as the shared pool is.
inline QThreadPool& longJobPool()
{
    QThreadPool& pool = detail::longJobs();
    sizeByUsableCores(pool);
    return pool;
}

// Calls `work` on `receiver`'s thread, from its event queue.
template <class Work>
void postTo(QObject* receiver, Work&& work)
{
    QMetaObject::invokeMethod(receiver, detail::HandedCall<std::decay_t<Work>>(std::forward<Work>(work)), Qt::QueuedConnection);
}

}  // namespace vt
