// convertToQel: converts an image file into a Qel object (simple, compressed
// or reduced mode), writes it as XML or in the compressed form, and on
// request evaluates it back into an image file.
#include <iostream>
#include <memory>
#include <new>
#include <string>

#include "algorithms/nTidyQelObjects/nBalanceLists.h"
#include "converter/cConvertToQelSettings.h"
#include "converter/convertToQelHelp.h"
#include "converter/nColorReduction.h"
#include "converter/nConvertOptimized.h"
#include "converter/nConvertReduced.h"
#include "converter/nConvertSimple.h"
#include "elements/cRoot.h"
#include "elements/nPoolMemory.h"
#include "tools/cTemporaryOutputFile.h"
#include "tools/fipImage.h"
#include "tools/nConvertFromQel.h"

namespace {

using tRoot = std::unique_ptr<qel::cRoot, void (*)(qel::cQelElement*)>;

// Process exit codes, one per stage at which run can stop; 0 means that every requested output was
// written. main reuses iExitNotConverted when memory runs out.
constexpr int iExitNoInput = 1;
constexpr int iExitNotLoaded = 2;
constexpr int iExitNotConverted = 3;
constexpr int iExitNotStored = 4;
constexpr int iExitImageNotSaved = 5;
constexpr int iExitNoImage = 6;

// Ends in a space because each caller appends the format and the target, in storeObjectFile as
// well as for the standard output in run.
const char* const szStoringFailed = "Error: Storing the data of the converted Qel object ";

// The length is tested first, since size() - 4 would wrap around for a shorter name. The match is
// case-sensitive: "a.xml" gives true, "a.XML" gives false and is therefore stored in the
// compressed form.
bool endsWithXml(const std::string& szName) {
    return szName.size() >= 4 && szName.compare(szName.size() - 4, 4, ".xml") == 0;
}

// Returns a raw pointer that the caller owns and must free with deleteObject; run wraps it at once
// and treats null as a failed conversion. The thresholds and most switches matter to the reduced
// mode only: the compressed mode reads just evaluateBackground and correctPoints, the simple mode
// nothing.
qel::cRoot* convertImage(const fipImage& image, const cConvertToQelSettings& settings) {
    switch (settings.conversionMode) {
        case cConvertToQelSettings::SIMPLE:
            return nConvertToQel::convert(image);
        case cConvertToQelSettings::REDUCED:
            return nConvertToQel::convertReduced(
                image, settings.evaluateBackground, settings.maxAreaDiff, settings.minPoints,
                settings.maxDiff, settings.minPointsForNeighbourArea, settings.correctPoints,
                settings.correctMissingPoints, settings.addNeighbours,
                settings.reduceFunctionDomains, settings.replaceAreasWithPoints,
                settings.minPointsForArea, settings.maxError);
        // Leaves the switch instead of returning, so that a mode value outside the listed ones
        // also ends in the compressed conversion and no path lacks a return value.
        case cConvertToQelSettings::COMPRESSED:
            break;
    }
    return nConvertToQel::convertOptimized(image, settings.evaluateBackground,
                                           settings.correctPoints);
}

// Writes the object to its file through a temporary file, so that a failed
// write leaves no file that looks whole.
bool storeObjectFile(const qel::cRoot& root, const std::string& szName) {
    cTemporaryOutputFile output(szName);
    if (endsWithXml(szName)) {
        std::cout << "Storing Qel object in the Xml format to the file " << szName << " . "
                  << std::endl;
        // The order of the tests matters: nothing is written without a created temporary file, and
        // commit is reached only after storeXml reported success.
        if (output.isCreated() && root.storeXml(output.getStream()) && output.commit()) {
            return true;
        }
        std::cerr << szStoringFailed << "in the Xml format to the file " << szName << " failed."
                  << std::endl;
        return false;
    }
    std::cout << "Storing Qel object in the compressedformat to the file " << szName << " . "
              << std::endl;
    // Opened as binary because a text stream may translate line-end bytes on some platforms, which
    // would corrupt the compressed data.
    if (output.isCreated() && root.store(output.getStream(std::ios::out | std::ios::binary)) &&
        output.commit()) {
        return true;
    }
    std::cerr << szStoringFailed << "in the compressed Qel format to the file " << szName
              << " failed." << std::endl;
    return false;
}

// The image is saved by file name and not through a stream, so it gets the temporary name; commit
// follows only when the save succeeded.
bool saveImage(const fipImage& image, const std::string& szName) {
    cTemporaryOutputFile output(szName);
    return output.isCreated() && image.save(output.getTemporaryName().c_str()) && output.commit();
}

// Evaluates the object into an image file named after the object file.
int reExport(const qel::cRoot& root, const cConvertToQelSettings& settings) {
    if (!settings.outputFileName) {
        // The object went to the standard output: no name to derive one from.
        std::cerr << "Error: An image file for the converted Qel object needs an output file name."
                  << std::endl;
        return iExitImageNotSaved;
    }
    // A status other than 0 is only reported. Whether the evaluation failed is decided by the null
    // pointer below, so an image that comes with such a status is still saved.
    int iStatus = 0;
    std::unique_ptr<fipImage> pImage(
        nConvertFromQel::convertToFipImage(root, 0, &iStatus, nullptr));
    if (iStatus != 0) std::cout << "The output status is: " << iStatus << std::endl;
    if (pImage == nullptr) {
        std::cerr << "Error: Could not convert the data into a multimedia object." << std::endl;
        return iExitNoImage;
    }
    // The ending is appended, not exchanged: "a.xml" with the ending "png" gives "a.xml.png". The
    // ending is dereferenced unchecked, so callers must make sure it is set, as run does.
    const std::string szImageName = *settings.outputFileName + "." + *settings.imageFileEnding;
    std::cout << "Saving the converted multimedia object of the created Qel object to the file \""
              << szImageName << "\" . " << std::endl;
    if (!saveImage(*pImage, szImageName)) {
        std::cerr << "Error: Couldn't save to the file \"" << szImageName << "\" ." << std::endl;
        return iExitImageNotSaved;
    }
    return 0;
}

// Runs the stages in a fixed order: read the arguments, load, reduce colours, convert, balance
// lists, store, re-export. The first stage that fails ends the run with its own exit code, and
// what earlier stages wrote stays.
int run(int argc, char* argv[]) {
    // Compares just the first two characters, so "-h" and "-help" both match while "--help" does
    // not. With further arguments present the text is not printed here.
    if (argc == 2 && std::string(argv[1]).compare(0, 2, "-h") == 0) {
        std::cout << "Printing parameter details." << std::endl << std::endl;
        printDetailedHelp(std::cout);
        return 0;
    }
    cConvertToQelSettings settings;
    settings.readArguments(argc, argv, std::cout, std::cerr);
    if (!settings.inputFileName) {
        printMissingInput(std::cout);
        return iExitNoInput;
    }
    fipImage image;
    // Pixels of more than 8 bits per channel give no colours: they are
    // converted first.
    if (!image.load(settings.inputFileName->c_str()) || !image.convertToStandardBitmap()) {
        std::cerr << "The image from file " << *settings.inputFileName << " couldn't be loaded."
                  << std::endl;
        return iExitNotLoaded;
    }
    // One non-zero setting is enough to start the reduction. It changes the image in place, so
    // every conversion mode afterwards sees the reduced colours.
    if (settings.minColDist != 0 || settings.expColDistFactor != 0) {
        nConvertToQel::reduceColors(image, settings.minColDist, settings.expColDistFactor);
    }
    tRoot pRoot(convertImage(image, settings), &qel::cQelElement::deleteObject);
    if (pRoot == nullptr) {
        std::cerr << "Error: Could not convert the data into a Qel multimedia object." << std::endl;
        return iExitNotConverted;
    }
    // Works on the tree in place and before storing, so the stored object and the re-exported
    // image both come from the balanced lists.
    if (settings.reduceLists) {
        std::cout << "Reducing number of lists in the Qel object." << std::endl;
        qel::algorithms::nTidyQelObjects::nBalanceLists::eliminateListTrees(pRoot.get());
    }
    // Without a file name the format is always XML; with one, storeObjectFile picks the format by
    // the name's ending.
    if (!settings.outputFileName) {
        if (!pRoot->storeXml(std::cout)) {
            std::cerr << szStoringFailed << "in the Xml format to the standard output failed."
                      << std::endl;
            return iExitNotStored;
        }
    } else if (!storeObjectFile(*pRoot, *settings.outputFileName)) {
        return iExitNotStored;
    }
    // Reached only once the object is stored. The image is evaluated from the object in memory,
    // not read back from the file.
    if (settings.imageFileEnding) return reExport(*pRoot, settings);
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The reduced conversion frees its area graph before it builds the
    // elements: their slabs then take the freed memory instead of new chunks.
    qel::nPoolMemory::setSlabsFromChunks(false);
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << "Error: Not enough memory to convert the data into a Qel multimedia object."
                  << std::endl;
        return iExitNotConverted;
    }
}
