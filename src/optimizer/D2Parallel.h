#pragma once

// Builds the plans of a generation on a few threads. Workers take plans in
// index order; the calling thread reports each finished plan, so progress
// callbacks never run concurrently and always on the caller's thread.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// build(plan, worker) builds plan `plan` with worker `worker`'s scratch space;
// built(n) is told that n plans are done. A raised stop flag lets the plan
// under construction finish and starts no other. Returns the plans built.
template <typename Build, typename Built>
std::vector<bool> RunPlans(int planCount, int threads, const std::atomic<uint8_t>& stop, Build&& build, Built&& built)
{
    std::vector<bool> done(size_t(planCount), false);
    if (threads <= 1) {
        for (int i = 0; i < planCount; ++i) {
            if (stop.load(std::memory_order_relaxed))
                break;
            build(i, 0);
            done[size_t(i)] = true;
            built(i + 1);
        }
        return done;
    }

    std::mutex mutex;
    std::condition_variable changed;
    int next = 0;
    int finished = 0;
    int active = threads;
    auto work = [&](int worker) {
        for (;;) {
            int i;
            {
                std::lock_guard lock(mutex);
                if (stop.load(std::memory_order_relaxed) || next >= planCount)
                    break;
                i = next++;
            }
            build(i, worker);
            std::lock_guard lock(mutex);
            done[size_t(i)] = true;
            ++finished;
            changed.notify_one();
        }
        std::lock_guard lock(mutex);
        --active;
        changed.notify_one();
    };
    {
        // jthreads join however this block is left, so no worker outlives
        // the mutex and the plans it uses.
        std::vector<std::jthread> pool;
        pool.reserve(size_t(threads));
        for (int t = 0; t < threads; ++t)
            pool.emplace_back(work, t);

        int reported = 0;
        for (;;) {
            int target;
            bool over;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return finished > reported || active == 0; });
                target = finished;
                over = active == 0;
            }
            while (reported < target)
                built(++reported);
            if (over)
                break;
        }
    }
    return done;
}
