// Work in pieces: jobs and their pieces in order, a slice that always makes progress however short
// its budget, and what a job holds let go once the work has passed it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/backends/render/PieceWork.h"

namespace {

using Platform::Render::PieceWork;

double fakeNow = 0.0;
double FakeClock() { return fakeNow; }

// Writes its letter once a piece; each piece takes 3 ms on the fake clock.
class Letters final : public PieceWork::Job {
public:
    Letters(std::string& out, char letter, int count) : out_(out), letter_(letter), count_(count) {}
    int pieces() const override { return count_; }
    void Run(int piece) override {
        out_ += static_cast<char>(letter_ + piece);
        fakeNow += 3.0;
    }

private:
    std::string& out_;
    char letter_;
    int count_;
};

TEST(PieceWorkTest, RunsJobsInOrderAndEndsASliceOnceItsBudgetIsSpent) {
    PieceWork work;
    std::string ran;
    work.Add(std::make_unique<Letters>(ran, 'a', 3));
    work.Add(std::make_unique<Letters>(ran, 'x', 0));  // nothing to do
    work.Add(std::make_unique<Letters>(ran, 'A', 2));
    EXPECT_FALSE(work.done());
    EXPECT_FALSE(work.RunFor(5.0, FakeClock));
    EXPECT_EQ(ran, "ab") << "two 3 ms pieces in a 5 ms slice";
    EXPECT_FALSE(work.RunFor(0.0, FakeClock));
    EXPECT_EQ(ran, "abc") << "a spent budget still runs one piece";
    EXPECT_TRUE(work.RunFor(100.0, FakeClock));
    EXPECT_EQ(ran, "abcAB");
    EXPECT_TRUE(work.done());

    // Done work takes new jobs, and RunAll ends them all.
    work.Add(std::make_unique<Letters>(ran, 'p', 2));
    work.RunAll();
    EXPECT_EQ(ran, "abcABpq");
    EXPECT_TRUE(work.RunFor(0.0, FakeClock)) << "nothing left is done";
}

TEST(PieceWorkTest, WhatIsKeptLivesUntilTheJobsBeforeItAreDone) {
    PieceWork work;
    std::string ran;
    auto kept = std::make_shared<int>(7);
    const std::weak_ptr<int> watch = kept;
    work.Add(std::make_unique<Letters>(ran, 'a', 2));
    work.Keep(std::move(kept));
    work.RunFor(0.0, FakeClock);
    EXPECT_FALSE(watch.expired()) << "a piece before it is still to run";
    work.RunFor(0.0, FakeClock);
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(work.done());
}

}  // namespace
