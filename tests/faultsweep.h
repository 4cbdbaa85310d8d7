// The test pattern of a writing command under file faults: the command is run once for every
// N = 1, 2, ... with the Nth write, sync, close or rename of the file layer failing, until a
// run in which the planned step never came, which is the run that succeeded. After each
// failing run the test checks what the failure left: the command's failure message shown,
// the old file byte for byte, no temporary file, memory unchanged.
#pragma once
#include <gtest/gtest.h>

#include <set>

#include "platform/files.h"

namespace zxtest {

struct FaultSweep {
    long steps = -1;                  // file steps of the run that succeeded
    std::set<plat::FileStep> failed;  // the kinds of step that were made to fail
};

// attempt(n) runs the command afresh (its own state, its own files); checkFailed(n, plan)
// checks a run whose step n failed. limit guards against a command that never succeeds.
template <class Attempt, class CheckFailed>
FaultSweep sweepFileFaults(Attempt attempt, CheckFailed checkFailed, long limit = 10000) {
    FaultSweep sweep;
    for (long n = 1; n <= limit; ++n) {
        plat::FaultPlan plan;
        plan.failAt = n;
        {
            plat::ScopedFaultPlan on(plan);
            attempt(n);
        }
        if (!plan.failed) {
            sweep.steps = plan.steps;
            return sweep;
        }
        sweep.failed.insert(plan.failedStep);
        SCOPED_TRACE(::testing::Message() << "step " << n << " failed");
        checkFailed(n, plan);
    }
    ADD_FAILURE() << "the command still fails after " << limit << " faults";
    return sweep;
}

inline const std::set<plat::FileStep>& everyFileStep() {
    static const std::set<plat::FileStep> all = {plat::FileStep::kWrite, plat::FileStep::kSync,
                                                 plat::FileStep::kClose, plat::FileStep::kRename};
    return all;
}

}  // namespace zxtest
