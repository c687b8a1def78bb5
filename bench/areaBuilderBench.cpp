// Times the spline-border area builder on filled discs and on the ground of a
// flat-colour diagram, and counts the linear programs it solves (the solver's
// simplex call is wrapped at link time).
#include <benchmark/benchmark.h>
#include <glpk.h>

#include <set>
#include <vector>

#include "algorithms/nD2/createNSplineBorderAreasForPoints.h"
#include "elements/cList.h"
#include "elements/cPoint.h"
#include "values/cQelVariable.h"
#include "values/cVectorPosition.h"

namespace {

unsigned long ulLinearPrograms = 0;

}  // namespace

extern "C" int __real_glp_simplex(glp_prob* pProblem, const glp_smcp* pParameters);
extern "C" int __wrap_glp_simplex(glp_prob* pProblem, const glp_smcp* pParameters) {
    ++ulLinearPrograms;
    return __real_glp_simplex(pProblem, pParameters);
}

namespace {

using tPoint = qel::algorithms::nD1::cDataPoint<unsigned long, unsigned long>;
using tSet = std::set<tPoint>;

tSet disc(long lRadius) {
    tSet set;
    for (long dx = -lRadius; dx <= lRadius; ++dx) {
        for (long dy = -lRadius; dy <= lRadius; ++dy) {
            if (dx * dx + dy * dy <= lRadius * lRadius) set.emplace(lRadius + dx, lRadius + dy);
        }
    }
    return set;
}

// The 8-connected area of the seed within the set; taken out of the set.
tSet takeArea(tSet& set, const tPoint& seed) {
    tSet area;
    std::vector<tPoint> vecWork{seed};
    set.erase(seed);
    while (!vecWork.empty()) {
        const tPoint point = vecWork.back();
        vecWork.pop_back();
        area.insert(point);
        for (long dx = -1; dx <= 1; ++dx) {
            for (long dy = -1; dy <= 1; ++dy) {
                const tPoint next(point.x + dx, point.y + dy);
                if (set.erase(next) != 0) vecWork.push_back(next);
            }
        }
    }
    return area;
}

// The ground of a 256 x 256 diagram, as the converter would hand it to the
// builder: a white page cut by the one-pixel frames of stacked boxes, a dashed
// slanted line and rows of small dark marks standing for labels.
tSet diagramGround() {
    constexpr long lSide = 256;
    std::vector<std::vector<bool>> vecInk(lSide, std::vector<bool>(lSide, false));
    const auto ink = [&vecInk](long lX, long lY) {
        if (lX >= 0 && lX < lSide && lY >= 0 && lY < lSide) vecInk[lX][lY] = true;
    };
    for (long lY : {20L, 124L, 156L, 206L, 250L}) {
        for (long lX = 30; lX < lSide; ++lX) ink(lX, lY);
    }
    for (long lY = 20; lY <= 250; ++lY) ink(30, lY);
    for (long lStep = 0; lStep < 240; ++lStep) {
        if (lStep % 6 < 4) ink(18 - lStep / 16, 20 + lStep);
    }
    // Label marks: short strokes of a glyph's size in the middle of each box.
    unsigned long ulState = 12345;
    const auto next = [&ulState]() {
        ulState = ulState * 6364136223846793005UL + 1442695040888963407UL;
        return static_cast<long>(ulState >> 33);
    };
    for (long lRow : {72L, 140L, 181L, 228L}) {
        for (long lX = 110; lX < 230; lX += 9) {
            for (long lMark = 0; lMark < 6; ++lMark) ink(lX + next() % 7, lRow - 6 + next() % 13);
        }
    }
    tSet page;
    for (long lX = 0; lX < lSide; ++lX) {
        for (long lY = 0; lY < lSide; ++lY) {
            if (!vecInk[lX][lY]) page.emplace(lX, lY);
        }
    }
    tSet largest;
    while (!page.empty()) {
        tSet area = takeArea(page, *page.begin());
        if (area.size() > largest.size()) largest.swap(area);
    }
    return largest;
}

void runBuilder(benchmark::State& state, const tSet& points) {
    unsigned long ulSubtrees = 0;
    unsigned long ulMissing = 0;
    ulLinearPrograms = 0;
    for (auto _ : state) {
        qel::cQelVariable variableX(nullptr);
        qel::cQelVariable variableY(nullptr);
        qel::cVectorPosition position(2);
        position.setVariable(1, &variableX);
        position.setVariable(2, &variableY);
        qel::cPoint* pPoint = new qel::cPoint(&position, nullptr);
        tSet missing;
        qel::cQelElement* pResult = qel::algorithms::nD2::createNSplineBorderAreasForPoints(
            points, points, pPoint, &variableX, &variableY, 4, &missing, 0.0, 0.0, 0.0);
        if (pResult == nullptr) {
            pPoint->deleteObject();
        } else {
            ulSubtrees = pResult->getType() == 'l'
                             ? static_cast<qel::cList*>(pResult)->getNumberOfUnderobjects()
                             : 1;
            pResult->deleteObject();
        }
        ulMissing = missing.size();
    }
    const double dIterations = static_cast<double>(state.iterations());
    state.counters["pixels"] = static_cast<double>(points.size());
    state.counters["subtrees"] = static_cast<double>(ulSubtrees);
    state.counters["missing"] = static_cast<double>(ulMissing);
    state.counters["linearPrograms"] = static_cast<double>(ulLinearPrograms) / dIterations;
}

void disc(benchmark::State& state) {
    runBuilder(state, disc(state.range(0)));
}
BENCHMARK(disc)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

void diagramGround(benchmark::State& state) {
    runBuilder(state, diagramGround());
}
BENCHMARK(diagramGround)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
