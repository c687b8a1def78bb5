#include "algorithms/nD1/cLoadedProblems.h"

#include <glpk.h>

#include <algorithm>
#include <utility>

namespace qel {
namespace algorithms {
namespace nD1 {

namespace {

// The fits of an area-building call come back to the positions of one of
// the last eight programs nearly always, and to those of the last long one
// most often; the rows kept are bounded, so that a few long borders are kept
// at most.
constexpr std::size_t NUMBER_OF_PROBLEMS = 8;
constexpr std::size_t MAX_KEPT_ROWS = 2048;

// A spare keeps the solver's memory for the most rows it had: a few short
// ones save nearly all new problems of a conversion, most of them short, and
// the fits come back to the positions of one given up a little before most
// often, whose matrix it still holds. A long one is not kept.
constexpr std::size_t NUMBER_OF_SPARES = 32;
constexpr std::size_t MAX_SPARE_ROWS = 512;
constexpr std::size_t MAX_ROWS_OF_A_SPARE = 64;

// The long problems given up last: the next border's bisection most often
// comes back to the positions of the same border's steps, or to their first
// rows.
constexpr std::size_t NUMBER_OF_LONG_SPARES = 2;

// The rows of the problem that lie at the first positions of the ranges.
template <class tLoaded, class tRange>
std::size_t sharedLeadingRows(const tLoaded& loaded, const tRange* pRows, std::size_t R) {
    const std::size_t length = std::min(R, loaded.vecPositions.size());
    std::size_t shared = 0;
    while (shared < length && loaded.vecPositions[shared] == pRows[shared].x) ++shared;
    return shared;
}

}  // namespace

template <class tX, class tY>
cLoadedProblems<tX, tY>::cLoaded::~cLoaded() {
    if (pProblem != nullptr) glp_delete_prob(pProblem);
}

template <class tX, class tY>
bool cLoadedProblems<tX, tY>::isAt(const cLoaded& loaded, const tRange* pRows, std::size_t R,
                                   unsigned int numberOfParameters) {
    return loaded.numberOfParameters == numberOfParameters && loaded.vecPositions.size() == R &&
           std::equal(loaded.vecPositions.begin(), loaded.vecPositions.end(), pRows,
                      [](const tX& x, const tRange& row) { return x == row.x; });
}

template <class tX, class tY>
typename cLoadedProblems<tX, tY>::cLoaded* cLoadedProblems<tX, tY>::find(
    const tRange* pRows, std::size_t R, unsigned int numberOfParameters) {
    for (const std::unique_ptr<cLoaded>& loaded : vecLoaded) {
        if (isAt(*loaded, pRows, R, numberOfParameters)) {
            loaded->lastUse = ++uses;
            return loaded.get();
        }
    }
    return nullptr;
}

template <class tX, class tY>
typename cLoadedProblems<tX, tY>::cLoaded& cLoadedProblems<tX, tY>::keep(
    std::unique_ptr<cLoaded> loaded) {
    loaded->lastUse = ++uses;
    std::size_t rows = loaded->vecPositions.size();
    for (const std::unique_ptr<cLoaded>& kept : vecLoaded) rows += kept->vecPositions.size();
    while (!vecLoaded.empty() && (vecLoaded.size() >= NUMBER_OF_PROBLEMS || rows > MAX_KEPT_ROWS)) {
        auto oldest = std::min_element(
            vecLoaded.begin(), vecLoaded.end(),
            [](const std::unique_ptr<cLoaded>& a, const std::unique_ptr<cLoaded>& b) {
                return a->lastUse < b->lastUse;
            });
        rows -= (*oldest)->vecPositions.size();
        giveUp(std::move(*oldest));
        vecLoaded.erase(oldest);
    }
    vecLoaded.push_back(std::move(loaded));
    return *vecLoaded.back();
}

template <class tX, class tY>
std::unique_ptr<typename cLoadedProblems<tX, tY>::cLoaded> cLoadedProblems<tX, tY>::takeSpare() {
    if (vecSpares.empty()) return nullptr;
    // The one given up longest ago: the later ones are taken up again at
    // their positions more often.
    std::unique_ptr<cLoaded> spare = std::move(vecSpares.front());
    vecSpares.erase(vecSpares.begin());
    return spare;
}

template <class tX, class tY>
std::unique_ptr<typename cLoadedProblems<tX, tY>::cLoaded> cLoadedProblems<tX, tY>::takeSpareAt(
    const tRange* pRows, std::size_t R, unsigned int numberOfParameters) {
    for (std::vector<std::unique_ptr<cLoaded>>* pSpares : {&vecSpares, &vecLongSpares}) {
        auto found = std::find_if(pSpares->begin(), pSpares->end(),
                                  [&](const std::unique_ptr<cLoaded>& spare) {
                                      return isAt(*spare, pRows, R, numberOfParameters);
                                  });
        if (found == pSpares->end()) continue;
        std::unique_ptr<cLoaded> spare = std::move(*found);
        pSpares->erase(found);
        return spare;
    }
    return nullptr;
}

template <class tX, class tY>
std::unique_ptr<typename cLoadedProblems<tX, tY>::cLoaded>
cLoadedProblems<tX, tY>::takeSpareSharing(const tRange* pRows, std::size_t R,
                                          unsigned int numberOfParameters,
                                          std::size_t& outSharedRows) {
    outSharedRows = 0;
    std::vector<std::unique_ptr<cLoaded>>* pFrom = nullptr;
    std::size_t index = 0;
    for (std::vector<std::unique_ptr<cLoaded>>* pSpares : {&vecSpares, &vecLongSpares}) {
        for (std::size_t i = 0; i < pSpares->size(); ++i) {
            const cLoaded& spare = *(*pSpares)[i];
            if (spare.numberOfParameters != numberOfParameters) continue;
            const std::size_t shared = std::min(sharedLeadingRows(spare, pRows, R), R - 1);
            if (shared <= outSharedRows) continue;
            outSharedRows = shared;
            pFrom = pSpares;
            index = i;
        }
    }
    if (pFrom == nullptr) return nullptr;
    std::unique_ptr<cLoaded> spare = std::move((*pFrom)[index]);
    pFrom->erase(pFrom->begin() + static_cast<std::ptrdiff_t>(index));
    return spare;
}

template <class tX, class tY>
void cLoadedProblems<tX, tY>::clear() {
    for (std::unique_ptr<cLoaded>& loaded : vecLoaded) giveUp(std::move(loaded));
    vecLoaded.clear();
}

template <class tX, class tY>
void cLoadedProblems<tX, tY>::giveUp(std::unique_ptr<cLoaded> loaded) {
    if (loaded->vecPositions.size() > MAX_ROWS_OF_A_SPARE) {
        if (loaded->vecPositions.size() > MAX_KEPT_ROWS) return;
        vecLongSpares.push_back(std::move(loaded));
        if (vecLongSpares.size() > NUMBER_OF_LONG_SPARES)
            vecLongSpares.erase(vecLongSpares.begin());
        return;
    }
    vecSpares.push_back(std::move(loaded));
    std::size_t rows = 0;
    for (const std::unique_ptr<cLoaded>& spare : vecSpares) rows += spare->vecPositions.size();
    while (!vecSpares.empty() && (vecSpares.size() > NUMBER_OF_SPARES || rows > MAX_SPARE_ROWS)) {
        rows -= vecSpares.front()->vecPositions.size();
        vecSpares.erase(vecSpares.begin());
    }
}

template class cLoadedProblems<unsigned int, double>;
template class cLoadedProblems<unsigned long, double>;

}  // namespace nD1
}  // namespace algorithms
}  // namespace qel
