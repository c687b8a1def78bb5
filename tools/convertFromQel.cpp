// convertFromQel: evaluates a Qel object file (XML or compressed) into an
// image file, optionally within a time limit.
#include <cstdlib>
#include <iostream>
#include <limits>
#include <memory>
#include <new>
#include <string>

#include "elements/cQelElement.h"
#include "tools/cObjectFileReader.h"
#include "tools/cTemporaryOutputFile.h"
#include "tools/fipImage.h"
#include "tools/nConvertFromQel.h"
#include "values/qelNumberText.h"

namespace {

using tObject = std::unique_ptr<qel::cQelElement, void (*)(qel::cQelElement*)>;

// Failed covers a wrong call, a file that does not open and a negative read status; no image
// covers a missing object, a missing image and exhausted memory.
constexpr int iExitFailed = 1;
constexpr int iExitNoImage = 3;
constexpr int iExitNotSaved = 4;

void printUsage() {
    std::cout << "No input file and output file specified." << std::endl
              << std::endl
              << "This program is for converting multimedia objects in the Qel" << std::endl
              << "multimedia formats into other multimedia formats." << std::endl
              << std::endl
              << "call: convertFromQel FILE_MULTIMEDIADATA FILE_OUTPUT [MAX_EVALUE_TIME]"
              << std::endl
              << std::endl
              << "parameters:" << std::endl
              << "\tPATH_QEL_MULTIMEDIADATA" << std::endl
              << "\t\tthe path to the to load Qel multimedia data" << std::endl
              << "\tFILE_OUTPUT" << std::endl
              << "\t\tThe name of the file where the converted multimedia data would be"
              << std::endl
              << "\t\tstored to. The file ending will determine the output format." << std::endl
              << "\tMAX_EVALUE_TIME" << std::endl
              << "\t\tif given and not 0, the maximal time in seconds for evaluing the" << std::endl
              << "\t\tQel object;" << std::endl
              << "\t\tif not given or 0, no time limit for evaluing the Qel object is set"
              << std::endl
              << std::endl
              << "examples:" << std::endl
              << "\t> convertFromQel inputQel.xml output.png" << std::endl
              << "\t> convertFromQel inputQel.qel output.bmp" << std::endl
              << std::endl;
}

// The leading decimal number of the text; text that is no number and
// negative numbers give 0 (no limit), numbers too large the largest limit.
unsigned long readTimeLimit(const char* szText) {
    // The scan's own result and bInRange are not looked at; the value alone counts. The lower
    // bound of 0 matters for the cast, which would turn a negative number into a huge limit.
    long long lValue = 0;
    bool bInRange = false;
    qel::scanDecimalInteger(szText, 0, std::numeric_limits<long long>::max(), lValue, bInRange);
    return static_cast<unsigned long>(lValue);
}

// Saves through a temporary file, so that a failed save leaves no partial file.
bool saveImage(const fipImage& image, const std::string& szFileName) {
    cTemporaryOutputFile output(szFileName);
    // The order matters: the image is written by name into the temporary file, and only a
    // successful save is committed. If a step fails, the later ones are skipped and the destructor
    // of output removes a temporary file that is still there. Since getStream is never called
    // here, commit has no stream to check and relies on the result of save.
    return output.isCreated() && image.save(output.getTemporaryName().c_str()) && output.commit();
}

int run(int argc, char* argv[]) {
    if (argc < 3) {
        printUsage();
        return iExitFailed;
    }
    const std::string szInput = argv[1];
    const std::string szOutput = argv[2];
    unsigned long ulTimeLimit = 0;
    if (argc > 3) {
        ulTimeLimit = readTimeLimit(argv[3]);
        std::cout << "The specified maximal evalue time is: " << ulTimeLimit << " s" << std::endl;
    }

    cObjectFileReader reader(szInput);
    if (!reader.isOpen()) {
        std::cerr << "Error: Can't open file." << std::endl;
        return iExitFailed;
    }
    int iStatus = 0;
    // The object is released through deleteObject and not by a plain delete; holding it here
    // covers each return below as well as an exception.
    tObject pObject(reader.read(&iStatus), &qel::cQelElement::deleteObject);
    // Zero is success, a positive status is a warning and a negative one ends the program. A
    // status of 2 prints "Warning: " with "(return status=2)" and goes on to convert what was
    // read.
    if (iStatus == 0) {
        std::cout << reader.getRestoringText() << " successfull. " << std::endl;
    } else {
        std::cerr << (iStatus > 0 ? "Warning: " : "Error: ") << reader.getRestoringText()
                  << " not successfull. (return status=" << iStatus << ")" << std::endl;
        if (iStatus < 0) return iExitFailed;
    }
    // Checked apart from the status, because a status of 0 or above does not by itself prove that
    // there is an object, and the conversion below dereferences it.
    if (pObject == nullptr) {
        std::cerr << "Error: Could not convert the data into a multimedia object." << std::endl;
        return iExitNoImage;
    }

    int iConvertStatus = 0;
    std::unique_ptr<fipImage> pImage(nConvertFromQel::convertToFipImage(
        *pObject, ulTimeLimit, &iConvertStatus, szOutput.c_str()));
    // The status is only reported here. Whether there is something to save depends on the image
    // pointer, so an image that comes with a nonzero status is still written.
    if (iConvertStatus != 0) std::cout << "The output status is: " << iConvertStatus << std::endl;
    if (pImage == nullptr) {
        std::cerr << "Error: Could not convert the data into a multimedia object." << std::endl;
        return iExitNoImage;
    }
    std::cout << "Saving the converted multimedia object to the file \"" << szOutput << "\" . "
              << std::endl;
    if (!saveImage(*pImage, szOutput)) {
        std::cerr << "Error: Couldn't save to the file \"" << szOutput << "\" ." << std::endl;
        return iExitNotSaved;
    }
    // The exit status is the conversion's own, so a caller can see a nonzero value although the
    // output file was written.
    return iConvertStatus;
}

}  // namespace

// Memory can run out in reading, converting or saving. By the time the handler runs, leaving run
// has destroyed its locals, so the object and the image are released and an uncommitted temporary
// file is removed before the message is printed.
int main(int argc, char* argv[]) {
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << "Error: Not enough memory to convert the Qel object." << std::endl;
        return iExitNoImage;
    }
}
