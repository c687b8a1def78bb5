// convertQelToQel: reads a Qel object file in either stored form and writes
// it in the form that the output name selects (".xml": XML, any other: the
// compressed form), or as XML on the standard output.
#include <iostream>
#include <memory>
#include <new>
#include <string>

#include "elements/cQelElement.h"
#include "tools/cObjectFileReader.h"
#include "tools/cTemporaryOutputFile.h"

namespace {

using tObject = std::unique_ptr<qel::cQelElement, void (*)(qel::cQelElement*)>;

// Exit codes that main() returns. The point list converter uses the same numbers, and its 2 for a
// failed evaluation has no use here, so the sequence goes from 1 to 3.
constexpr int iExitWritten = 0;
constexpr int iExitNotRead = 1;
constexpr int iExitNoObject = 3;
constexpr int iExitNotStored = 4;

void printUsage() {
    std::cout << "No input file with the original multimedia data given." << std::endl
              << std::endl
              << "This program is for converting Qel multimedia objects in one format" << std::endl
              << "into a Qel object in another format." << std::endl
              << std::endl
              << " call: convertQelToQel FILE_MULTIMEDIADATA [FILE_OUTPUT]" << std::endl
              << std::endl
              << " parameters:" << std::endl
              << " \tPATH_MULTIMEDIADATA" << std::endl
              << " \t\tThe path to the to load Qel multimedia data." << std::endl
              << " \tFILE_OUTPUT" << std::endl
              << " \t\tThe name of the file where the Qel multimedia data would be" << std::endl
              << " \t\tstored to. If the file ending is \".xml\" the data will be written"
              << std::endl
              << " \t\tin the Qel Xml format. If no parameter FILE_OUTPUT is given" << std::endl
              << " \t\tthe Qel object will be stored in the Qel Xml format to the" << std::endl
              << " \t\tstandard output." << std::endl
              << std::endl
              << " examples:" << std::endl
              << " \t> convertQelToQel inputQel.xml outputQel.qel" << std::endl
              << " \t> convertQelToQel inputQel.qel outputQel.xml" << std::endl
              << std::endl;
}

int storeToStandardOutput(const qel::cQelElement& object) {
    // flush() pushes out the buffered bytes here, so that a write error such as a full disk behind
    // a redirect is seen before the exit code is chosen.
    if (!object.storeXml(std::cout) || !std::cout.flush()) {
        std::cerr << "Error: Storing the data of the converted Qel object "
                  << "in the Xml format to the standard output failed." << std::endl;
        return iExitNotStored;
    }
    return iExitWritten;
}

int storeToFile(const qel::cQelElement& object, const std::string& szOutput) {
    // The name alone decides the form; the open mode, the messages and the store method below
    // follow this one flag.
    const bool bXml = cObjectFileReader::isXmlFileName(szOutput);
    cTemporaryOutputFile output(szOutput);
    // Binary mode keeps platforms that translate line ends from changing bytes of the compressed
    // form.
    std::ostream& stream =
        output.getStream(bXml ? std::ios::out : std::ios::out | std::ios::binary);
    std::cout << (bXml ? "Storing Qel object in the Xml format to the file "
                       : "Storing Qel object in the compressedformat to the file ")
              << szOutput << " . " << std::endl;
    // A compressed object file begins with a root: a bare element written
    // in that form would not read back.
    const bool bStored =
        bXml ? object.storeXml(stream) : (object.getType() == 'r' && object.store(stream));
    // commit() runs only after a successful write, since || stops at the first true operand. An
    // object whose type is not 'r' ends here with code 4 for the name out.qel, without a call of
    // store(), while out.xml takes the same object through storeXml().
    if (!bStored || !output.commit()) {
        std::cerr << "Error: Storing the data of the converted Qel object "
                  << (bXml ? "in the Xml format to the file "
                           : "in the compressed Qel format to the file ")
                  << szOutput << " failed." << std::endl;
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
    // read() sets iStatus while pObject is being built, so the status can be tested only after
    // this line. With deleteObject() as the deleter the object is released on every way out of
    // run(), also when an exception passes through.
    tObject pObject(reader.read(&iStatus), &qel::cQelElement::deleteObject);
    if (iStatus != 0) {
        std::cerr << reader.getRestoringText() << " not successfull. (return status=" << iStatus
                  << ")" << std::endl;
        return iExitNotRead;
    }
    std::cout << reader.getRestoringText() << " successfull. " << std::endl;
    // Status and pointer are tested separately: status 0 with a null pointer ends with code 3,
    // before the dereference below.
    if (pObject == nullptr) {
        std::cerr << "Error: Could not convert the data into a Qel multimediaobject." << std::endl;
        return iExitNoObject;
    }
    return argc > 2 ? storeToFile(*pObject, argv[2]) : storeToStandardOutput(*pObject);
}

}  // namespace

// A lack of memory reported from run() is caught here, after the locals of run() were destroyed,
// and shares exit code 3 with a missing object.
int main(int argc, char* argv[]) {
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << "Error: Not enough memory to convert the Qel object." << std::endl;
        return iExitNoObject;
    }
}
