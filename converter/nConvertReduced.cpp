/*
 * Builds the area graph, merges it, picks a colour for each merged node, fits elements per colour
 * and hangs them as one balanced tree under a new root. The background is the file's colour, or an
 * evaluated one when allowed, and must be settled before the elements are built, because results
 * near it are dropped first. Point correction works on the element map, so it comes before the
 * areas are collected and before the top list empties that map. The nodes belong to owner objects
 * on the stack, which free them on every way out.
 */
#include "converter/nConvertReduced.h"

#include <iterator>
#include <list>
#include <memory>
#include <utility>

#include "converter/cReducedImage.h"
#include "converter/cReducedSettings.h"
#include "converter/nAreaGraph.h"
#include "converter/nAreaMerging.h"
#include "converter/nAreaReplacement.h"
#include "converter/nBalancedElement.h"
#include "converter/nConvertOptimized.h"
#include "converter/nImageDomains.h"
#include "converter/nNeighbourPoints.h"
#include "converter/nReducedBackground.h"
#include "converter/nReducedElements.h"
#include "elements/cPoint.h"
#include "elements/cProperty.h"
#include "elements/cRoot.h"
#include "tools/fipImage.h"
#include "values/cVectorPosition.h"

namespace nConvertToQel {

namespace {

using namespace nConvertReduced;

// A point without position entries carries the colour, the same form the simple conversion gives
// to a file's background. The caller takes over the new element.
qel::cProperty* newBackgroundElement(const qel::cVectorProperty& color) {
    const qel::cVectorPosition noPosition(0);
    return new qel::cProperty(color, new qel::cPoint(&noPosition));
}

// Deletes the nodes of a set when the conversion leaves early.
struct cNodeSetOwner {
    // A reference, not a copy: the set is read when the owner ends, so nodes added after the owner
    // was made are deleted too, and a node erased before then must be deleted by whoever erased
    // it.
    tNodeSet& setNodes;
    ~cNodeSetOwner() {
        for (tNode* pNode : setNodes) delete pNode;
    }
};

// The merged nodes with their colours; pBackground becomes the chosen
// background colour, when one is chosen.
tResultMap mergedAreas(const cReducedImage& image, const cReducedSettings& settings,
                       std::unique_ptr<qel::cVectorProperty>& pBackground, tNodeSet& setResult) {
    tOwnAreaSizes mapOwnAreaSizes;
    // Graph and merge must get the same value. It holds only when neither neighbour points nor a
    // minimum for neighbour areas is asked for.
    const bool bOnlyMergeable = !settings.addNeighbours && settings.minPointsForNeighbourArea == 0;
    tNodeSet setNodes =
        createAreaGraph(image, settings, pBackground.get(), &mapOwnAreaSizes, bOnlyMergeable);
    // The source nodes end with this function, while the result nodes live on in the caller's set
    // under the caller's owner. The two sets must therefore share no node on return, or it would
    // be deleted twice.
    const cNodeSetOwner owner{setNodes};
    if (settings.addNeighbours) {
        // Shared positions are distributed first, since whether a node can be dropped depends on
        // the points it has left.
        resolveNeighbourPoints(setNodes, mapOwnAreaSizes, image, settings);
        removeNodesNotNeeded(setNodes);
    }
    // Its keys may point to nodes deleted just above, so it must not be searched any more.
    mapOwnAreaSizes.clear();
    setResult = mergeAreas(setNodes, image.getColorNumbers(), settings, bOnlyMergeable);
    tResultMap mapResult = chooseColors(setResult, image, settings);
    // The map holds the chosen colours; the nodes' own are done with.
    for (tNode* pNode : setResult) pNode->colors.clear();
    compactResult(setResult, mapResult);
    return mapResult;
}

// The top list: the background element first, then every bucket from
// large to small, its colours in ascending order. The map is emptied colour
// by colour, so that it is given back while the properties are made.
std::list<qel::cQelElement*> assembleTopList(tElementMap& mapElements,
                                             const qel::cVectorProperty* pBackground) {
    std::list<qel::cQelElement*> liTop;
    if (pBackground != nullptr) liTop.push_back(newBackgroundElement(*pBackground));
    while (!mapElements.empty()) {
        // The last key of the ordered map is the largest bucket, so taking from the end gives the
        // descending order.
        const auto itBucket = std::prev(mapElements.end());
        itBucket->second.takeEachColor(
            [&](const qel::cVectorProperty& color, const cColorElements::tElements& vecElements) {
                std::list<qel::cQelElement*> liElements(vecElements.begin(), vecElements.end());
                // An empty list gives null; such a colour gets no property, so no property stands
                // in the list without an element under it.
                qel::cQelElement* pUnder = createBalancedElement(liElements);
                if (pUnder != nullptr) liTop.push_back(new qel::cProperty(color, pUnder));
            });
        mapElements.erase(itBucket);
    }
    return liTop;
}

}  // namespace

qel::cRoot* convertReduced(const fipImage& image, bool evaluateBackground,
                           unsigned long maxAreaDiff, unsigned long minPoints,
                           unsigned long maxDiff, unsigned int minPointsForNeighbourArea,
                           bool correctPoints, bool correctMissingPoints, bool addNeighbours,
                           bool reduceFunctionDomains, bool replaceAreasWithPoints,
                           unsigned int minPointsForArea, double maxError) {
    if (maxAreaDiff == 0 && minPoints == 0 && maxDiff == 0) {
        return convertOptimized(image, true, correctPoints);
    }
    cReducedSettings settings;
    // A background colour named by the file wins: nothing is evaluated then, and pBackground keeps
    // the file's colour.
    settings.evaluateBackground = evaluateBackground && !image.hasFileBkColor();
    settings.maxAreaDiff = maxAreaDiff;
    settings.minPoints = minPoints;
    settings.maxDiff = maxDiff;
    settings.minPointsForNeighbourArea = minPointsForNeighbourArea;
    settings.correctPoints = correctPoints;
    settings.correctMissingPoints = correctMissingPoints;
    settings.addNeighbours = addNeighbours;
    settings.reduceFunctionDomains = reduceFunctionDomains;
    settings.replaceAreasWithPoints = replaceAreasWithPoints;
    // The minimum depends on both area options, so the caller's number is not used as it comes.
    settings.minPointsForArea = cReducedSettings::effectiveMinPointsForArea(
        minPointsForArea, replaceAreasWithPoints, reduceFunctionDomains);
    settings.maxError = maxError;

    const cReducedImage reducedImage(image);
    std::unique_ptr<qel::cVectorProperty> pBackground;
    tagRGBQUAD fileBackground{};
    if (reducedImage.getColors().getFileBackground(fileBackground)) {
        pBackground = std::make_unique<qel::cVectorProperty>(
            reducedImage.getColors().propertyOf(fileBackground));
    }

    tNodeSet setResult;
    // Declared after the set and before the result map: locals end in reverse order, so the map
    // goes first, then the nodes, then the set that lists them. The set is still empty here and is
    // filled by the next call.
    const cNodeSetOwner resultOwner{setResult};
    tResultMap mapResult = mergedAreas(reducedImage, settings, pBackground, setResult);
    if (settings.evaluateBackground) pBackground = chooseBackground(mapResult, settings);
    // Done before the elements are built, so nothing is fitted for what is dropped here.
    if (pBackground != nullptr) dropNearBackground(mapResult, *pBackground, settings);
    tElementMap mapElements = buildElements(mapResult, setResult, reducedImage, settings);
    const bool bReduce = settings.reduceFunctionDomains || settings.replaceAreasWithPoints;
    // The areas the correction reads are not read again.
    tAreaPositions mapAreas;
    if (settings.correctPoints) {
        correctShownPoints(mapElements, reducedImage, settings, pBackground.get(),
                           bReduce ? &mapAreas : nullptr);
    }
    // Must run while the element map is still full, as the next step empties it. Areas the
    // correction has already read are moved in; without correction the map comes in empty.
    if (bReduce) mapAreas = collectAreaPositions(mapElements, reducedImage, std::move(mapAreas));

    std::list<qel::cQelElement*> liTop = assembleTopList(mapElements, pBackground.get());
    qel::cQelElement* pMain = createBalancedElement(liTop);
    // Null means that there is neither a background nor any element; no root is made then.
    if (pMain == nullptr) return nullptr;
    auto* pRoot = new qel::cRoot(pMain);
    addImageDomains(*pRoot, image);
    if (bReduce) {
        reduceAreas(*pRoot, mapAreas, settings, pointBitsFor(reducedImage));
    } else {
        pRoot->generateNeededDomains(false);
    }
    return pRoot;
}

}  // namespace nConvertToQel
