/*
 * Answers searches from a small list shared by the callers and one worker thread. A single mutex
 * guards that list, the waiting job and the busy flag. Ahead leaves a job in a one-place slot, and
 * Serve takes it out and runs it unlocked, so the job can itself call Nearest.
 */
#include "facts_searches.h"

#include <algorithm>
#include <utility>

namespace huewright {
namespace {

bool SameNeeds(std::span<const ContrastNeed> first, std::span<const ContrastNeed> second)
{
    // Lengths count, and so does order: the same needs in another order are searched anew.
    return std::equal(first.begin(), first.end(), second.begin(), second.end(),
                      [](const ContrastNeed &one, const ContrastNeed &other) {
                          return one.luminance == other.luminance &&
                                 one.criterion.minimumHundredths == other.criterion.minimumHundredths;
                      });
}

}  // namespace

std::optional<NearestColour> FactsSearches::Nearest(Rgb chosen, std::span<const ContrastNeed> needs) const
{
    {
        const std::lock_guard lock(mutex_);
        const auto kept = std::find_if(answers_.begin(), answers_.end(), [&](const Answer &answer) {
            return answer.chosen == chosen && SameNeeds(answer.needs, needs);
        });
        if (kept != answers_.end())
            return kept->nearest;
    }
    // Worked out outside the lock: the other thread may be asking too, and neither waits.
    std::optional<NearestColour> nearest = NearestPassingColour(chosen, needs);
    const std::lock_guard lock(mutex_);
    // The 33rd answer pushes out the one added first; being found again does not renew an answer's
    // place.
    if (answers_.size() == kKeptAnswers)
        answers_.erase(answers_.begin());
    answers_.push_back({chosen, {needs.begin(), needs.end()}, nearest});
    return nearest;
}

void FactsSearches::Ahead(std::function<void()> work)
{
    {
        const std::lock_guard lock(mutex_);
        waiting_ = std::move(work);
    }
    // A new thread needs no notify, since Serve tests the slot before it sleeps.
    if (!thread_.joinable())
        thread_ = std::jthread([this](const std::stop_token &stop) { Serve(stop); });
    else
        wake_.notify_one();
}

void FactsSearches::WaitUntilDone() const
{
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !working_ && !waiting_; });
}

std::size_t FactsSearches::kept() const
{
    const std::lock_guard lock(mutex_);
    return answers_.size();
}

void FactsSearches::Serve(const std::stop_token &stop)
{
    std::unique_lock lock(mutex_);
    // With a job waiting, wait returns true even after a stop request, so the second test is what
    // drops that job.
    while (wake_.wait(lock, stop, [this] { return static_cast<bool>(waiting_); }) && !stop.stop_requested()) {
        const std::function<void()> work = std::exchange(waiting_, nullptr);
        // Set under the same lock that emptied the slot, so WaitUntilDone cannot see both clear
        // before the job has run.
        working_ = true;
        lock.unlock();
        work();
        lock.lock();
        working_ = false;
        done_.notify_all();
    }
}

}  // namespace huewright
