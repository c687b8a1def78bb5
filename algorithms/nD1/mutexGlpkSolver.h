// The process-wide lock held around every use of the linear-programming
// solver, and the count of the linear programs solved under it.
#ifndef QEL_ALGORITHMS_ND1_MUTEXGLPKSOLVER_H
#define QEL_ALGORITHMS_ND1_MUTEXGLPKSOLVER_H

#include <mutex>

namespace qel {
namespace algorithms {
namespace nD1 {

// Made before main runs (constant initialisation) and never destroyed while
// the program runs.
extern std::mutex mutexGlpkSolver;

// The number of linear programs handed to the solver since the program
// started (one or two simplex runs each).
unsigned long long getNumberOfSolvedLinearPrograms();
// Counts one linear program; called while holding the lock.
void countSolvedLinearProgram();

}  // namespace nD1
}  // namespace algorithms
}  // namespace qel

#endif
