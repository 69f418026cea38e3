/*
 * Runs queued jobs piece by piece, with `next_` and `piece_` marking the place. Adding a job and
 * running a piece both end by dropping what is finished, so unless the queue is done, the job at
 * `next_` has a piece left to run.
 */
#include "platform/backends/render/PieceWork.h"

#include <utility>

namespace Platform::Render {

namespace {

// Having no pieces, it goes as soon as its turn comes, and its share of the object with it.
class Kept final : public PieceWork::Job {
public:
    explicit Kept(std::shared_ptr<const void> kept) : kept_(std::move(kept)) {}
    int pieces() const override { return 0; }
    void Run(int) override {}

private:
    std::shared_ptr<const void> kept_;
};

}  // namespace

void PieceWork::Add(std::unique_ptr<Job> job) {
    jobs_.push_back(std::move(job));
    DropFinished();
}

void PieceWork::Keep(std::shared_ptr<const void> kept) { Add(std::make_unique<Kept>(std::move(kept))); }

void PieceWork::DropFinished() {
    while (next_ < jobs_.size() && piece_ >= jobs_[next_]->pieces()) {
        jobs_[next_++].reset();
        piece_ = 0;
    }
    if (done()) {
        jobs_.clear();
        next_ = 0;
    }
}

void PieceWork::RunOne() {
    jobs_[next_]->Run(piece_++);
    DropFinished();
}

bool PieceWork::RunFor(double budgetMs, double (*nowMs)()) {
    const double end = nowMs() + budgetMs;
    while (!done()) {
        RunOne();
        if (nowMs() >= end) break;
    }
    return done();
}

void PieceWork::RunAll() {
    while (!done()) RunOne();
}

}  // namespace Platform::Render
