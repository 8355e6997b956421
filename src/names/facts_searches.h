#pragma once

// The searches behind the live facts, kept and worked out ahead. A nearest passing
// colour is an exact search over all colours; a topic in which every pair fails asks
// for six of them, a few hundred microseconds in all. The topics that carry facts are
// reached by What's This mode and a click, so the window has the searches of the
// colours as they are worked out when the mode begins, and the click a moment later
// finds them done: the topic opens as fast as one without facts.
//
// Whatever the timing, an answer is NearestPassingColour's: one not yet worked out
// when it is asked for is worked out then.

#include "colour/nearest_colour.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <thread>
#include <vector>

namespace huewright {

class FactsSearches {
public:
    FactsSearches() = default;
    // Waits for the work under way, if any (the thread's stop and join); work still
    // waiting is dropped.
    ~FactsSearches() = default;
    FactsSearches(const FactsSearches &) = delete;
    FactsSearches &operator=(const FactsSearches &) = delete;

    // NearestPassingColour, from the answers kept where it was asked before.
    std::optional<NearestColour> Nearest(Rgb chosen, std::span<const ContrastNeed> needs) const;

    // Runs the work on a thread of the searches' own, which starts with the first work.
    // The work asks its searches of Nearest, so that their answers are kept. Work given
    // while other work waits takes its place: only the newest is still worth doing.
    void Ahead(std::function<void()> work);

    // Waits until no work waits or is under way; how many answers are kept.
    void WaitUntilDone() const;
    std::size_t kept() const;

private:
    void Serve(const std::stop_token &stop);

    struct Answer {
        Rgb chosen;
        std::vector<ContrastNeed> needs;
        std::optional<NearestColour> nearest;
    };
    // The answers to the last few sets of colours, the newest last.
    static constexpr std::size_t kKeptAnswers = 32;

    mutable std::mutex mutex_;
    mutable std::vector<Answer> answers_;
    std::function<void()> waiting_;
    bool working_ = false;
    std::condition_variable_any wake_;
    mutable std::condition_variable_any done_;
    std::jthread thread_;  // the last member: stopped and joined before the others go
};

}  // namespace huewright
