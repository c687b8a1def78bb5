// Times the spline-border area builder on filled discs and on the largest
// area of a real flat-colour tile, and counts the linear programs it solves
// (the solver's simplex call is wrapped at link time).
#include <benchmark/benchmark.h>
#include <glpk.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "algorithms/nD2/createNSplineBorderAreasForPoints.h"
#include "elements/cList.h"
#include "elements/cPoint.h"
#include "tools/fipImage.h"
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

// The largest area of the most frequent colour of the tile, as the
// converter would hand it to the builder.
tSet tileArea() {
    fipImage image;
    if (!image.load(QEL_BENCH_DATA_DIR "/flatColourTile256.png")) return tSet();
    std::map<std::tuple<int, int, int>, tSet> mapColours;
    for (unsigned long x = 0; x < image.getWidth(); ++x) {
        for (unsigned long y = 0; y < image.getHeight(); ++y) {
            tagRGBQUAD colour;
            if (!image.getPixelColor(x, y, &colour)) continue;
            mapColours[{colour.rgbRed, colour.rgbGreen, colour.rgbBlue}].emplace(x, y);
        }
    }
    tSet* pLargestColour = nullptr;
    for (auto& entry : mapColours) {
        if (pLargestColour == nullptr || entry.second.size() > pLargestColour->size()) {
            pLargestColour = &entry.second;
        }
    }
    tSet largest;
    while (pLargestColour != nullptr && !pLargestColour->empty()) {
        tSet area = takeArea(*pLargestColour, *pLargestColour->begin());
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

void flatColourTile(benchmark::State& state) {
    const tSet points = tileArea();
    if (points.empty()) {
        state.SkipWithError("the tile could not be read");
        return;
    }
    runBuilder(state, points);
}
BENCHMARK(flatColourTile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
