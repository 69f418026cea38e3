// CPU time of the whole process, every thread included: a software GPU (llvmpipe) draws on threads
// of its own, so on a shared machine this is the steadier measure of a frame's work than the wall
// clock, which also counts the time the threads wait for a core.
#pragma once

#include <sys/resource.h>

namespace BenchCpu {

inline double ProcessCpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

}  // namespace BenchCpu
