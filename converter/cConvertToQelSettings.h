// The settings of one convertToQel run, filled from its command line: every
// option is compared in a fixed order and the first one the argument begins
// with is applied; each option echoes what it stored.
#ifndef QEL_CONVERTER_CCONVERTTOQELSETTINGS_H
#define QEL_CONVERTER_CCONVERTTOQELSETTINGS_H

#include <optional>
#include <ostream>
#include <string>

class cConvertToQelSettings {
public:
    enum eConversionMode { SIMPLE, COMPRESSED, REDUCED };

    std::optional<std::string> inputFileName;
    std::optional<std::string> outputFileName;
    eConversionMode conversionMode = COMPRESSED;
    bool evaluateBackground = true;
    bool correctPoints = false;
    bool reduceLists = false;
    bool addNeighbours = false;
    bool correctMissingPoints = true;
    bool reduceFunctionDomains = false;
    // No option changes it: areas are always replaced where points store smaller.
    bool replaceAreasWithPoints = true;
    unsigned int maxAreaDiff = 2;
    unsigned int minPoints = 1;
    unsigned int maxDiff = 16;
    unsigned int minPointsForArea = 0;
    unsigned int minPointsForNeighbourArea = 0;
    // Always a whole number.
    double maxError = 0;
    unsigned int minColDist = 0;
    double expColDistFactor = 0;
    // Set, possibly to the empty text, when the object is to be re-exported.
    std::optional<std::string> imageFileEnding;

    // Applies every argument in order; echo lines go to out, complaints to
    // err. No complaint stops the reading.
    void readArguments(int argc, const char* const argv[], std::ostream& out, std::ostream& err);

    // Integer option values: a leading decimal number as a signed 32-bit
    // number (saturated), kept as its unsigned 32-bit pattern.
    static unsigned int readIntegerValue(const char* szValue);

private:
    void readArgument(const std::string& szArgument, std::ostream& out, std::ostream& err);
    void readPlainArgument(const std::string& szArgument, std::ostream& out, std::ostream& err);
    bool readSwitch(const std::string& szArgument, std::ostream& out);
    bool readNumber(const std::string& szArgument, std::ostream& out);
    bool readOtherValue(const std::string& szArgument, std::ostream& out, std::ostream& err);
};

#endif
