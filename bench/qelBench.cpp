// Times the readers, writers and evaluations of the object library on lists
// of coloured points of growing size; the complexity fit shows how each path
// grows with the number of points.
#include <benchmark/benchmark.h>

#include <list>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "elements/cEvaluePositionList.h"
#include "elements/cEvalueSimpleRGBA255.h"
#include "elements/cList.h"
#include "elements/cPoint.h"
#include "elements/cQelElement.h"
#include "values/cVectorPosition.h"

namespace {

using qel::cQelElement;

// Points lie in rows of this width.
constexpr long lRowWidth = 1024;

// Rounds up to whole rows, so a partly filled last row still counts: 1024 points give 1, 1025 give
// 2, and 10000 give 11023 / 1024 = 10. The count has to be at least 1, because objectHead writes
// this height minus one as the largest vertical coordinate.
long heightFor(long lPoints) {
    return (lPoints + lRowWidth - 1) / lRowWidth;
}

// Leaves root, main_qel_object and list open; the caller appends the points and then szObjectTail,
// which closes them. szBeforeMain goes in verbatim between the domains and the main object, so it
// is either empty or a complete element.
std::string objectHead(long lPoints, const std::string& szBeforeMain) {
    std::ostringstream text;
    text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qel_object>\n<root>\n<domains>\n"
         << "<dim count=\"2\">\n<dimension number=\"1\" direction=\"horizontal\"/>\n"
         << "<dimension number=\"2\" direction=\"vertical\"/>\n<vector elements=\"2\">\n"
         << "<naturalNumber max=\"" << lRowWidth - 1 << "\" />\n<naturalNumber max=\""
         << heightFor(lPoints) - 1 << "\" />\n</vector>\n</dim>\n"
         << "<property name=\"colorRGB\" >\n<vector elements=\"3\">\n"
         << "<naturalNumberB bit=\"8\" />\n<naturalNumberB bit=\"8\" />\n"
         << "<naturalNumberB bit=\"8\" />\n</vector>\n</property>\n</domains>\n"
         << szBeforeMain << "<main_qel_object>\n<list>\n";
    return text.str();
}

// szFirstColor is a whole element, either a value or a variable, and becomes the first of the
// three colour components. The other two are the low and the next byte of the index. Index 1500
// gives the components 220 and 5 and the position (476, 1).
std::string coloredPoint(long lIndex, const std::string& szFirstColor) {
    std::ostringstream text;
    text << "<property>\n<vector type=\"property.colorRGB\">\n"
         << szFirstColor << "<value>" << lIndex % 256 << "</value>\n<value>" << (lIndex / 256) % 256
         << "</value>\n</vector>\n<point>\n<vector type=\"position\">\n<value>"
         << lIndex % lRowWidth << "</value>\n<value>" << lIndex / lRowWidth
         << "</value>\n</vector>\n</point>\n</property>\n";
    return text.str();
}

const char* const szObjectTail = "</list>\n</main_qel_object>\n</root>\n</qel_object>\n";

// One list of lPoints coloured points, in the XML form.
std::string pointListXml(long lPoints) {
    std::string szText = objectHead(lPoints, "");
    for (long lIndex = 0; lIndex < lPoints; ++lIndex) {
        // The remainder keeps the first component between 0 and 199, inside the 8 bits that
        // objectHead declares for it.
        szText += coloredPoint(lIndex, "<value>" + std::to_string(lIndex % 200) + "</value>\n");
    }
    return szText + szObjectTail;
}

// lVariables input variables, each used by one of the 1024 points.
std::string inputVariablesXml(long lVariables) {
    std::string szVariables = "<input_variables>\n";
    // Variable numbers start at 1, and the defaults wrap at 256 to stay within an 8 bit colour
    // component.
    for (long lNumber = 1; lNumber <= lVariables; ++lNumber) {
        szVariables += "<variable number=\"" + std::to_string(lNumber) + "\" default=\"" +
                       std::to_string(lNumber % 256) + "\"/>\n";
    }
    szVariables += "</input_variables>\n";
    // The number of points stays at one full row whatever lVariables is, so only the variable
    // declarations make the text longer.
    std::string szText = objectHead(lRowWidth, szVariables);
    for (long lIndex = 0; lIndex < lRowWidth; ++lIndex) {
        // Spreads the points evenly over the variable numbers and stays within 1 to lVariables.
        // With 4096 variables the points take 1, 5, 9 and so on up to 4093; with 1024 each point
        // takes the number one above its index.
        const long lVariable = 1 + (lIndex * lVariables) / lRowWidth;
        szText += coloredPoint(lIndex, "<variable>" + std::to_string(lVariable) + "</variable>\n");
    }
    return szText + szObjectTail;
}

using tObject = std::unique_ptr<cQelElement, void (*)(cQelElement*)>;

tObject readXml(const std::string& szText) {
    std::istringstream stream(szText);
    int iStatus = 0;
    // The pointer gets its owner before the status is checked, so an object that came back
    // together with an error status is still released when the throw leaves the function.
    tObject pObject(cQelElement::restoreXml(stream, &iStatus), &cQelElement::deleteObject);
    if (iStatus != 0 || pObject == nullptr) throw std::runtime_error("object not read");
    return pObject;
}

tObject readCompressed(const std::string& szBytes) {
    std::istringstream stream(szBytes, std::ios::in | std::ios::binary);
    int iStatus = 0;
    tObject pObject(cQelElement::restore(stream, &iStatus), &cQelElement::deleteObject);
    if (iStatus != 0 || pObject == nullptr) throw std::runtime_error("object not read");
    return pObject;
}

std::string compressedOf(const cQelElement& object) {
    std::ostringstream stream(std::ios::out | std::ios::binary);
    if (!object.store(stream)) throw std::runtime_error("object not stored");
    return stream.str();
}

// The forms of each size, made once.
struct tForms {
    std::string szXml;
    std::string szCompressed;
};

// Keeps the forms in a static map, so benchmarks of the same size share them. The flag is part of
// the key because the number counts points in one case and input variables in the other.
// References into a std::map stay valid when later sizes are added, so callers may hold the
// result.
const tForms& formsOf(long lPoints, bool bInputVariables = false) {
    static std::map<std::pair<long, bool>, tForms> mapForms;
    tForms& forms = mapForms[{lPoints, bInputVariables}];
    // An empty XML text marks an entry that the lookup above has just created.
    if (forms.szXml.empty()) {
        forms.szXml = bInputVariables ? inputVariablesXml(lPoints) : pointListXml(lPoints);
        // The compressed form is written from the object read back from the XML, so both readers
        // are timed on the same content.
        forms.szCompressed = compressedOf(*readXml(forms.szXml));
    }
    return forms;
}

void pointSizes(benchmark::internal::Benchmark* pBenchmark) {
    // Runs the sizes 10000, 100000 and 1000000.
    pBenchmark->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
    pBenchmark->Complexity(benchmark::oN);
}

// Times reading one form of the object of state.range(0) points (or input
// variables).
void timeReading(benchmark::State& state, bool bInputVariables, bool bCompressed) {
    // Fetched before the loop, so making the forms is not part of the measured time.
    const tForms& forms = formsOf(state.range(0), bInputVariables);
    for (auto _ : state) {
        // The object returned is a temporary that ends with this statement, so each iteration
        // measures its deletion as well as the reading, and also the copying of the text into the
        // string stream.
        benchmark::DoNotOptimize(bCompressed ? readCompressed(forms.szCompressed)
                                             : readXml(forms.szXml));
    }
    state.SetComplexityN(state.range(0));
}

// Times the work on the object of state.range(0) points.
template <class tWork>
void timeOnList(benchmark::State& state, tWork work) {
    // Read once, outside the timing. Every iteration works on this same object, which work
    // receives by const reference.
    const tObject pObject = readCompressed(formsOf(state.range(0)).szCompressed);
    for (auto _ : state) work(*pObject);
    state.SetComplexityN(state.range(0));
}

void readXmlList(benchmark::State& state) {
    timeReading(state, false, false);
}
BENCHMARK(readXmlList)->Apply(pointSizes);

void readCompressedList(benchmark::State& state) {
    timeReading(state, false, true);
}
BENCHMARK(readCompressedList)->Apply(pointSizes);

void writeXmlList(benchmark::State& state) {
    timeOnList(state, [](const cQelElement& object) {
        // A new stream for each iteration keeps the output from piling up across iterations.
        std::ostringstream stream;
        benchmark::DoNotOptimize(object.storeXml(stream));
    });
}
BENCHMARK(writeXmlList)->Apply(pointSizes);

void writeCompressedList(benchmark::State& state) {
    timeOnList(state,
               [](const cQelElement& object) { benchmark::DoNotOptimize(compressedOf(object)); });
}
BENCHMARK(writeCompressedList)->Apply(pointSizes);

void evalueIntoPositionList(benchmark::State& state) {
    timeOnList(state, [](const cQelElement& object) {
        // Created anew each time, so its construction and destruction are measured too, unlike the
        // image in evalueIntoRGBA255.
        qel::cEvaluePositionList points;
        benchmark::DoNotOptimize(object.evalueObjectSimple(points));
    });
}
BENCHMARK(evalueIntoPositionList)->Apply(pointSizes);

void evalueIntoRGBA255(benchmark::State& state) {
    // One image serves all iterations and is made before the timing starts. Its size matches the
    // domain of the object, for example 1024 by 10 for 10000 points.
    qel::cEvalueSimpleRGBA255 image(static_cast<unsigned int>(lRowWidth),
                                    static_cast<unsigned int>(heightFor(state.range(0))));
    timeOnList(state, [&image](const cQelElement& object) {
        benchmark::DoNotOptimize(object.evalueObjectSimple(image));
    });
}
BENCHMARK(evalueIntoRGBA255)->Apply(pointSizes);

// lPoints points without superior, in rows.
std::list<cQelElement*> pointsInRows(long lPoints) {
    std::list<cQelElement*> liPoints;
    for (long lIndex = 0; lIndex < lPoints; ++lIndex) {
        qel::cVectorPosition position(2u);
        // Vector components are counted from 1: the first is the column, the second the row.
        position.setValue(1, static_cast<double>(lIndex % lRowWidth));
        position.setValue(2, static_cast<double>(lIndex / lRowWidth));
        liPoints.push_back(new qel::cPoint(&position));
    }
    return liPoints;
}

void buildListFromPoints(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const std::list<cQelElement*> liPoints = pointsInRows(state.range(0));
        state.ResumeTiming();
        // Only this construction is timed; creating the points and deleting the list happen while
        // the clock is paused.
        cQelElement* pList = new qel::cList(liPoints);
        state.PauseTiming();
        pList->deleteObject();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(buildListFromPoints)->Apply(pointSizes);

// Deletes the points of a list one by one, from the first on or from the
// last on: each takes its entry out of the list, at one end of it.
void timeDeletingEntries(benchmark::State& state, bool bFromFront) {
    for (auto _ : state) {
        state.PauseTiming();
        std::list<cQelElement*> liPoints = pointsInRows(state.range(0));
        cQelElement* pList = new qel::cList(liPoints);
        // liPoints is a separate list of the same pointers, so reversing it changes only the order
        // of deletion. It also lets the loop below run on undisturbed while entries leave pList.
        if (!bFromFront) liPoints.reverse();
        state.ResumeTiming();
        for (cQelElement* pPoint : liPoints) pPoint->deleteObject();
        state.PauseTiming();
        // The list object outlives its points and needs its own deletion, outside the timing.
        pList->deleteObject();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void deleteEntriesFromTheFront(benchmark::State& state) {
    timeDeletingEntries(state, true);
}
BENCHMARK(deleteEntriesFromTheFront)->Apply(pointSizes);

void deleteEntriesFromTheBack(benchmark::State& state) {
    timeDeletingEntries(state, false);
}
BENCHMARK(deleteEntriesFromTheBack)->Apply(pointSizes);

// Lists nested as deep as they hold points, each with one point and the next
// list; a collection with a maximum of every point keeps each level's group
// whole.
void collectFromNestedLists(benchmark::State& state) {
    cQelElement* pList = nullptr;
    for (long lIndex = 0; lIndex < state.range(0); ++lIndex) {
        qel::cVectorPosition position(2u);
        position.setValue(1, static_cast<double>(lIndex));
        cQelElement* pPoint = new qel::cPoint(&position);
        // The first point goes into the innermost list and each later step wraps what is there.
        // Three points give a list of the third point and a list of the second point and a list of
        // the first.
        pList = pList == nullptr ? new qel::cList(std::list<cQelElement*>{pPoint})
                                 : new qel::cList(pPoint, pList);
    }
    const unsigned long long ulMax = static_cast<unsigned long long>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(pList->getAllQelElementsFromPosition('p', qel::ED_BELOW, ulMax));
    }
    // The nest is built once and shared by all iterations, so it is deleted only after the loop.
    pList->deleteObject();
    state.SetComplexityN(state.range(0));
}
// The size here is the nesting depth as well as the number of points, doubling from 256 to 4096.
BENCHMARK(collectFromNestedLists)
    ->RangeMultiplier(2)
    ->Range(256, 4096)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void readManyInputVariablesXml(benchmark::State& state) {
    timeReading(state, true, false);
}

void readManyInputVariablesCompressed(benchmark::State& state) {
    timeReading(state, true, true);
}

// At most 2^16 input variables may be stored.
void variableSizes(benchmark::internal::Benchmark* pBenchmark) {
    // Runs 4096, 16384 and 65536 variables; the last is exactly the 2^16 limit, so the range
    // cannot be extended upwards.
    pBenchmark->RangeMultiplier(4)->Range(4096, 65536)->Unit(benchmark::kMillisecond);
    pBenchmark->Complexity(benchmark::oN);
}
BENCHMARK(readManyInputVariablesXml)->Apply(variableSizes);
BENCHMARK(readManyInputVariablesCompressed)->Apply(variableSizes);

}  // namespace

BENCHMARK_MAIN();
