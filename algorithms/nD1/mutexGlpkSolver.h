// The process-wide lock held around every use of the linear-programming
// solver, and the counts of the linear programs solved under it and of the
// simplex iterations they took.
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
// The simplex iterations of the steps' programs since the program started.
unsigned long long getNumberOfSimplexIterations();
// Counts the iterations of one simplex run; called while holding the lock.
void countSimplexIterations(int iterations);
// The rows of the programs handed to the solver since the program started.
unsigned long long getNumberOfProgramRows();
// Counts the rows of one program, or those added to one; called while
// holding the lock.
void countProgramRows(unsigned long long rows);

}  // namespace nD1
}  // namespace algorithms
}  // namespace qel

#endif
