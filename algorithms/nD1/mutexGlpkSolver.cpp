#include "algorithms/nD1/mutexGlpkSolver.h"

#include <atomic>

namespace qel {
namespace algorithms {
namespace nD1 {

std::mutex mutexGlpkSolver;

namespace {
std::atomic<unsigned long long> ulSolvedLinearPrograms{0};
}  // namespace

unsigned long long getNumberOfSolvedLinearPrograms() {
    return ulSolvedLinearPrograms.load();
}

void countSolvedLinearProgram() {
    ++ulSolvedLinearPrograms;
}

}  // namespace nD1
}  // namespace algorithms
}  // namespace qel
