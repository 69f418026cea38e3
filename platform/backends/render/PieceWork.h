// Work cut into pieces of a few milliseconds each, for a thread that must be given back between
// them: the browser's page cannot answer while the start-up paints and bakes. Elsewhere it runs whole.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace Platform::Render {

// How much texel work (decoding, halving) a piece takes on: about a quarter of a million bytes.
constexpr std::size_t kTexelBytesAPiece = std::size_t{1} << 18;

class PieceWork {
public:
    // A job of a known number of pieces, run in order. It is dropped once its last piece has run.
    class Job {
    public:
        virtual ~Job() = default;
        virtual int pieces() const = 0;
        virtual void Run(int piece) = 0;
    };

    // Jobs run in the order they were added.
    void Add(std::unique_ptr<Job> job);
    // Holds `kept` until the jobs before it are done.
    void Keep(std::shared_ptr<const void> kept);
    // Runs pieces until none is left or `budgetMs` has passed on the clock `nowMs` (at least one piece
    // runs); true when none is left.
    bool RunFor(double budgetMs, double (*nowMs)());
    void RunAll();
    bool done() const { return next_ == jobs_.size(); }

private:
    // Runs the next piece, dropping the jobs it finishes.
    void RunOne();
    void DropFinished();
    std::vector<std::unique_ptr<Job>> jobs_;
    std::size_t next_ = 0;
    int piece_ = 0;
};

}  // namespace Platform::Render
