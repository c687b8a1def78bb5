// convertQelToQelPointList: evaluates a Qel object file (XML or compressed)
// and writes every evaluated point with its properties as an XML list.
#include <iostream>
#include <memory>
#include <new>
#include <ostream>
#include <string>

#include "elements/cEvaluePositionList.h"
#include "elements/cQelElement.h"
#include "tools/cObjectFileReader.h"
#include "tools/cTemporaryOutputFile.h"

namespace {

using tObject = std::unique_ptr<qel::cQelElement, void (*)(qel::cQelElement*)>;

// A missing argument counts as "not read" and a lack of memory as "no object", so 1 and 3 each
// stand for two ways of ending.
constexpr int iExitWritten = 0;
constexpr int iExitNotRead = 1;
constexpr int iExitNotEvalued = 2;
constexpr int iExitNoObject = 3;
constexpr int iExitNotStored = 4;

void printUsage() {
    std::cout << "No input file with the original multimedia data given." << std::endl
              << std::endl
              << "This program is for converting Qel multimedia objects to a list of" << std::endl
              << "Qel points with ther properties." << std::endl
              << std::endl
              << " call: convertQelToQelPointList FILE_MULTIMEDIADATA [FILE_OUTPUT]" << std::endl
              << std::endl
              << " parameters:" << std::endl
              << " \tPATH_MULTIMEDIADATA" << std::endl
              << " \t\tThe path to the to load Qel multimedia data." << std::endl
              << " \tFILE_OUTPUT" << std::endl
              << " \t\tThe name of the file where the Qel multimedia data would be" << std::endl
              << " \t\tstored to. If no parameter FILE_OUTPUT is given" << std::endl
              << " \t\tthe Qel object data will be written to the standard output." << std::endl
              << std::endl
              << " examples:" << std::endl
              << " \t> convertQelToQelPointList inputQel.qel outputQel.xml" << std::endl
              << " \t> convertQelToQelPointList inputQel.xml" << std::endl
              << std::endl;
}

// The points in evaluation order, each its position and then its
// properties; false when a vector could not be written or the stream failed.
bool writePointList(const qel::cEvaluePositionList& points, std::ostream& stream) {
    // The list is flat: a point with two properties gives the position and then both properties,
    // with nothing around the three, so a property belongs to the nearest position before it. An
    // empty list still yields the opening and the closing tag.
    stream << "<data>" << std::endl;
    for (const qel::cEvaluePositionList::tPositionData& point : points.positionData) {
        // An early return leaves the list without its closing tag; the callers take false as a
        // failure, and storeToFile() then does not commit.
        if (!point.first.storeXml(stream)) return false;
        for (const qel::cVectorProperty& property : point.second) {
            if (!property.storeXml(stream)) return false;
        }
    }
    stream << "</data>" << std::endl;
    // A failed stream stays failed, so this one test also covers the tags and line ends written
    // above.
    return static_cast<bool>(stream);
}

int storeToFile(const qel::cEvaluePositionList& points, const std::string& szOutput) {
    cTemporaryOutputFile output(szOutput);
    std::ostream& stream = output.getStream();
    std::cout << "Storing Qel object in the Xml format to the file " << szOutput << " . "
              << std::endl;
    // The order matters: commit() is reached only when the whole list was written.
    if (!writePointList(points, stream) || !output.commit()) {
        std::cerr << "Error: Storing the point list in the Xml format to the file " << szOutput
                  << " failed." << std::endl;
        return iExitNotStored;
    }
    return iExitWritten;
}

int storeToStandardOutput(const qel::cEvaluePositionList& points) {
    std::cout << "Storing Qel object in the Xml format to the standard output . " << std::endl;
    // The flush belongs to the test, because text still in the buffer has not met a write error
    // yet.
    if (!writePointList(points, std::cout) || !std::cout.flush()) {
        std::cerr << "Error: Storing the point list in the Xml format to the standard output "
                     "failed."
                  << std::endl;
        return iExitNotStored;
    }
    return iExitWritten;
}

int run(int argc, char* argv[]) {
    if (argc < 2) {
        printUsage();
        return iExitNotRead;
    }
    int iStatus = 0;
    cObjectFileReader reader(argv[1]);
    // The deleter is a plain function pointer, so it has to be passed along with the object.
    // unique_ptr does not call it for a null pointer, which lets a read without a result pass
    // through here as well.
    tObject pObject(reader.read(&iStatus), &qel::cQelElement::deleteObject);
    if (iStatus != 0) {
        std::cerr << reader.getRestoringText() << " not successfull. (return status=" << iStatus
                  << ")" << std::endl;
        return iExitNotRead;
    }
    std::cout << reader.getRestoringText() << " successfull. " << std::endl;
    // Reached only with status 0. The evaluation below needs an object, so null has to end the run
    // first.
    if (pObject == nullptr) {
        std::cerr << "Error: Could not convert the data." << std::endl;
        return iExitNoObject;
    }
    qel::cEvaluePositionList points;
    // The evaluation fills the list before an output is opened, so a failure returns 2 without
    // touching the file named by argv[2].
    if (!pObject->evalueObjectSimple(points, 0)) {
        std::cerr << "Error: Loaded object could not be evalued." << std::endl;
        return iExitNotEvalued;
    }
    // Both ways write XML: the ending of the output name is not looked at here, unlike in
    // convertQelToQel.
    return argc > 2 ? storeToFile(points, argv[2]) : storeToStandardOutput(points);
}

}  // namespace

int main(int argc, char* argv[]) {
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << "Error: Not enough memory to evaluate the Qel object." << std::endl;
        return iExitNoObject;
    }
}
