// Times the spline-border area builder on filled discs, on the ground of a
// flat-colour diagram and on a small disc within a large covered square
// (the border as a set and as changeable lines), and counts the linear
// programs it solves (the solver's simplex call is wrapped at link time);
// the line candidates alone of a large ground at growing sides; and the
// changeable lines filled in hostile orders.
#include <benchmark/benchmark.h>
#include <glpk.h>

#include <set>
#include <vector>

#include "algorithms/nD2/cLineCandidates.h"
#include "algorithms/nD2/cPointLines.h"
#include "algorithms/nD2/cPointRuns.h"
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

// The builder's call with a fresh point at two variables of its own; the
// number of subtrees, or 0 for none.
template <class tCall>
unsigned long callBuilder(const tCall& call) {
    qel::cQelVariable variableX(nullptr);
    qel::cQelVariable variableY(nullptr);
    qel::cVectorPosition position(2);
    position.setVariable(1, &variableX);
    position.setVariable(2, &variableY);
    qel::cPoint* pPoint = new qel::cPoint(&position, nullptr);
    qel::cQelElement* pResult = call(pPoint, &variableX, &variableY);
    if (pResult == nullptr) {
        pPoint->deleteObject();
        return 0;
    }
    const unsigned long ulSubtrees =
        pResult->getType() == 'l' ? static_cast<qel::cList*>(pResult)->getNumberOfUnderobjects()
                                  : 1;
    pResult->deleteObject();
    return ulSubtrees;
}

void runBuilder(benchmark::State& state, const tSet& points) {
    unsigned long ulSubtrees = 0;
    unsigned long ulMissing = 0;
    ulLinearPrograms = 0;
    for (auto _ : state) {
        tSet missing;
        ulSubtrees =
            callBuilder([&](qel::cPoint* pPoint, qel::cQelVariable* pX, qel::cQelVariable* pY) {
                return qel::algorithms::nD2::createNSplineBorderAreasForPoints(
                    points, points, pPoint, pX, pY, 4, &missing, 0.0, 0.0, 0.0);
            });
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

// A disc of radius 6 in the middle of a square of the side half covered by
// noise, as one of the many small areas of a noisy picture meets the pixels
// covered already; the border handed on as a set (range 1 = 0) or as the
// caller's changeable lines (range 1 = 1).
void smallAreaInLargeBorder(benchmark::State& state) {
    const unsigned long ulSide = static_cast<unsigned long>(state.range(0));
    const bool bLines = state.range(1) != 0;
    tSet points;
    for (const tPoint& point : disc(6)) {
        points.emplace(point.x + ulSide / 2, point.y + ulSide / 2);
    }
    tSet border = points;
    unsigned long ulState = 777;
    for (unsigned long ulX = 0; ulX < ulSide; ++ulX) {
        for (unsigned long ulY = 0; ulY < ulSide; ++ulY) {
            ulState = ulState * 6364136223846793005UL + 1442695040888963407UL;
            if ((ulState >> 63) != 0) border.emplace(ulX, ulY);
        }
    }
    qel::algorithms::nD2::cPointRuns<unsigned long> borderColumns;
    qel::algorithms::nD2::cPointRuns<unsigned long> borderRows;
    for (const tPoint& point : border) {
        borderColumns.insert(point);
        borderRows.insert(tPoint(point.y, point.x));
    }
    const qel::algorithms::nD2::cPointLines<unsigned long> pointLines(points);
    // The side's bound of the factors, as the converter gives it.
    const double dMaxValue = 2.0 * static_cast<double>(ulSide);
    unsigned long ulSubtrees = 0;
    for (auto _ : state) {
        tSet missing;
        ulSubtrees =
            callBuilder([&](qel::cPoint* pPoint, qel::cQelVariable* pX, qel::cQelVariable* pY) {
                if (bLines) {
                    return qel::algorithms::nD2::createNSplineBorderAreasForPoints(
                        pointLines, borderColumns, borderRows, pPoint, pX, pY, 4, &missing,
                        dMaxValue, 0.0, 0.0);
                }
                return qel::algorithms::nD2::createNSplineBorderAreasForPoints(
                    points, border, pPoint, pX, pY, 4, &missing, dMaxValue, 0.0, 0.0);
            });
    }
    state.counters["pixels"] = static_cast<double>(points.size());
    state.counters["subtrees"] = static_cast<double>(ulSubtrees);
}
BENCHMARK(smallAreaInLargeBorder)
    ->Args({256, 0})
    ->Args({256, 1})
    ->Args({1024, 0})
    ->Args({1024, 1})
    ->Unit(benchmark::kMillisecond);

// The candidates alone (no fit) of the ground around scattered discs, one
// disc per 64 x 64 pixels, at growing sides: the bookkeeping of every pass
// over a large flat-colour ground, in columns and in rows.
void candidatesOfGround(benchmark::State& state) {
    const long lSide = state.range(0);
    std::vector<std::vector<bool>> vecHole(lSide, std::vector<bool>(lSide, false));
    unsigned long ulState = 99;
    const auto next = [&ulState]() {
        ulState = ulState * 6364136223846793005UL + 1442695040888963407UL;
        return static_cast<long>(ulState >> 33);
    };
    for (long lDisc = 0; lDisc < lSide * lSide / 4096; ++lDisc) {
        const long lX = next() % lSide;
        const long lY = next() % lSide;
        const long lRadius = 4 + next() % 24;
        for (long dx = -lRadius; dx <= lRadius; ++dx) {
            for (long dy = -lRadius; dy <= lRadius; ++dy) {
                if (dx * dx + dy * dy > lRadius * lRadius) continue;
                if (lX + dx >= 0 && lX + dx < lSide && lY + dy >= 0 && lY + dy < lSide) {
                    vecHole[lX + dx][lY + dy] = true;
                }
            }
        }
    }
    tSet ground;
    for (long lX = 0; lX < lSide; ++lX) {
        for (long lY = 0; lY < lSide; ++lY) {
            if (!vecHole[lX][lY]) ground.emplace(lX, lY);
        }
    }
    const qel::algorithms::nD2::cPointLines<unsigned long> columns(ground);
    const qel::algorithms::nD2::cPointLines<unsigned long> rows = columns.transposed();
    size_t uiCandidates = 0;
    for (auto _ : state) {
        qel::algorithms::nD2::cLineCandidates<unsigned long> vertical;
        qel::algorithms::nD2::cLineCandidates<unsigned long> horizontal;
        vertical.collect(columns.getLines(), 0);
        horizontal.collect(rows.getLines(), 0);
        uiCandidates = vertical.getNumberOfCandidates() + horizontal.getNumberOfCandidates();
        benchmark::DoNotOptimize(vertical.getPoints(0) + horizontal.getPoints(0));
    }
    state.counters["pixels"] = static_cast<double>(ground.size());
    state.counters["lines"] =
        static_cast<double>(columns.getLines().size() + rows.getLines().size());
    state.counters["candidates"] = static_cast<double>(uiCandidates);
}
BENCHMARK(candidatesOfGround)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

// The covered pixels as changeable lines, added point by point in the
// orders that cost a sorted layout most: single-point lines into one column
// from the top down (range 1 = 0) and columns from the right (range 1 = 1);
// the time per point should grow no faster than the logarithm of range 0.
void changeableLinesInHostileOrder(benchmark::State& state) {
    const unsigned long ulPoints = static_cast<unsigned long>(state.range(0));
    const bool bColumns = state.range(1) != 0;
    for (auto _ : state) {
        qel::algorithms::nD2::cPointRuns<unsigned long> runs;
        for (unsigned long ul = ulPoints; ul > 0; --ul) {
            runs.insert(bColumns ? tPoint(ul, 0) : tPoint(0, 2 * ul));
        }
        benchmark::DoNotOptimize(runs.getNumberOfLines());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * ulPoints));
}
BENCHMARK(changeableLinesInHostileOrder)
    ->ArgsProduct({{1 << 12, 1 << 15, 1 << 18}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
