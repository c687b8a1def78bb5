/*
 * Defines the solver lock and three running totals, which are atomic so that the getters can read
 * them without the lock, each separately and not as one consistent snapshot.
 */
#include "algorithms/nD1/mutexGlpkSolver.h"

#include <atomic>

namespace qel {
namespace algorithms {
namespace nD1 {

std::mutex mutexGlpkSolver;

namespace {
std::atomic<unsigned long long> ulSolvedLinearPrograms{0};
std::atomic<unsigned long long> ulSimplexIterations{0};
std::atomic<unsigned long long> ulProgramRows{0};
}  // namespace

unsigned long long getNumberOfSolvedLinearPrograms() {
    return ulSolvedLinearPrograms.load();
}

void countSolvedLinearProgram() {
    ++ulSolvedLinearPrograms;
}

unsigned long long getNumberOfSimplexIterations() {
    return ulSimplexIterations.load();
}

void countSimplexIterations(int iterations) {
    // Without the test, -1 would convert to the largest unsigned value and lower the total by one.
    if (iterations > 0) ulSimplexIterations += static_cast<unsigned long long>(iterations);
}

unsigned long long getNumberOfProgramRows() {
    return ulProgramRows.load();
}

void countProgramRows(unsigned long long rows) {
    // Adds on every call, so passing a grown program's full row count would count its earlier rows
    // twice.
    ulProgramRows += rows;
}

}  // namespace nD1
}  // namespace algorithms
}  // namespace qel
