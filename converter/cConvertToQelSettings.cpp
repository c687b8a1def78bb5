/*
 * Turns command line arguments into settings by matching prefixes. Each argument passes through a
 * chain of readers: the mode and background values, the switches, the whole numbers, a few single
 * options, and at last the plain arguments, which take file names and complain about what is left.
 * A reader returns true once it has dealt with the argument, which ends the chain. Arguments are
 * applied from left to right, so a repeated value option overwrites the earlier one, while file
 * names fill the input first and then the output.
 */
#include "converter/cConvertToQelSettings.h"

#include <climits>
#include <cstdlib>
#include <initializer_list>

namespace {

// The text after the first option of the list that the argument begins with.
std::optional<std::string> valueAfter(const std::string& szArgument,
                                      std::initializer_list<const char*> liOptions) {
    // The first match wins, so a short option hides a longer one that begins with it:
    // "-addNeighbors" already matches "-addN" and leaves "eighbors". That is harmless for
    // switches, which drop the rest, but an option with a value needs its "=" in the prefix.
    for (const char* szOption : liOptions) {
        const std::string szPrefix(szOption);
        // An argument shorter than the option compares unequal, so it needs no length check. One
        // equal to the option yields an empty text, which still counts as a match, unlike nullopt.
        if (szArgument.compare(0, szPrefix.size(), szPrefix) == 0) {
            return szArgument.substr(szPrefix.size());
        }
    }
    return std::nullopt;
}

// What follows the option is ignored: "-cpx" switches on the same setting as "-cp".
bool beginsWith(const std::string& szArgument, std::initializer_list<const char*> liOptions) {
    return valueAfter(szArgument, liOptions).has_value();
}

// A decimal integer read like atol, as a signed 32-bit number.
int readSignedIntegerValue(const char* szValue) {
    // Text without a leading number gives 0 and anything after the digits is dropped, so "12abc"
    // gives 12. The clamps matter where long is wider than int: "3000000000" becomes 2147483647
    // instead of being cut to its low bits.
    long lValue = std::strtol(szValue, nullptr, 10);
    if (lValue > INT_MAX) lValue = INT_MAX;
    if (lValue < INT_MIN) lValue = INT_MIN;
    return static_cast<int>(lValue);
}

}  // namespace

unsigned int cConvertToQelSettings::readIntegerValue(const char* szValue) {
    // A negative number wraps instead of becoming 0: "-1" is stored as 4294967295, which as a
    // maximum is practically no limit.
    return static_cast<unsigned int>(readSignedIntegerValue(szValue));
}

void cConvertToQelSettings::readArguments(int argc, const char* const argv[], std::ostream& out,
                                          std::ostream& err) {
    // Starts at 1 because argv[0] holds the program's name by convention.
    for (int iArgument = 1; iArgument < argc; ++iArgument) {
        readArgument(argv[iArgument], out, err);
    }
}

void cConvertToQelSettings::readArgument(const std::string& szArgument, std::ostream& out,
                                         std::ostream& err) {
    // The readers before the plain one stay silent about an argument they don't know and return
    // false, so a new option can be added to any of them as long as it is tried before
    // readPlainArgument.
    if (readOtherValue(szArgument, out, err)) return;
    if (readSwitch(szArgument, out)) return;
    if (readNumber(szArgument, out)) return;
    if (const auto szValue = valueAfter(szArgument, {"-minColDist="})) {
        minColDist = readIntegerValue(szValue->c_str());
        out << "The minimal color distance, to which reduce the original picture data: "
            << minColDist << std::endl;
        return;
    }
    if (const auto szValue = valueAfter(szArgument, {"-expColDistFactor="})) {
        // Text without a number gives 0, and no range is enforced here: negative factors are
        // stored as they are.
        expColDistFactor = std::strtod(szValue->c_str(), nullptr);
        out << "The factor for reducing the color exponentially in the original picture data: "
            << expColDistFactor << std::endl;
        return;
    }
    if (const auto szValue = valueAfter(szArgument, {"-minFreeMemPc="})) {
        double dPercent = std::strtod(szValue->c_str(), nullptr);
        // Written as a negation so that a NaN, which strtod reads from "nan", also becomes 0; with
        // dPercent <= 0 it would pass both checks.
        if (!(dPercent > 0)) dPercent = 0;
        if (dPercent > 100) dPercent = 100;
        out << "The minimum per cent of free memory from all memory: " << dPercent << std::endl;
        return;
    }
    if (const auto szValue = valueAfter(szArgument, {"-storeConvertedQelObjectTo=", "-sQelTo="})) {
        imageFileEnding = *szValue;
        out << "The ending of the (normal) image file to store the converted Qel object to: "
            << *imageFileEnding << std::endl;
        return;
    }
    // Must stay last: it reports every argument still beginning with '-' as unknown.
    readPlainArgument(szArgument, out, err);
}

// "-mode=" and "-bg=", which stand first in the order.
bool cConvertToQelSettings::readOtherValue(const std::string& szArgument, std::ostream& out,
                                           std::ostream& err) {
    if (const auto szValue = valueAfter(szArgument, {"-mode="})) {
        // Only the first character after "=" decides, so "-mode=r" and "-mode=reduced" are the
        // same. An empty value becomes '\0', which matches no mode and ends in the complaint.
        const char cMode = szValue->empty() ? '\0' : (*szValue)[0];
        if (cMode == 's') {
            conversionMode = SIMPLE;
            out << "Converting in simple mode." << std::endl;
        } else if (cMode == 'c') {
            conversionMode = COMPRESSED;
            out << "Converting in compressed mode." << std::endl;
        } else if (cMode == 'r') {
            conversionMode = REDUCED;
            out << "Converting in reduced mode." << std::endl;
        } else {
            err << "unknown mode: " << szArgument << std::endl;
        }
        // True for an unknown mode too: the argument has been reported, and false would let
        // readPlainArgument report it a second time. The mode set before stays in force.
        return true;
    }
    if (const auto szValue = valueAfter(szArgument, {"-bg="})) {
        const char cBackground = szValue->empty() ? '\0' : (*szValue)[0];
        if (cBackground == 'n') {
            evaluateBackground = false;
            out << "Don't evaluating background." << std::endl;
        } else if (cBackground == 'y') {
            evaluateBackground = true;
            out << "Evaluing background." << std::endl;
        } else {
            err << "Unknown background mode: " << szArgument << std::endl;
        }
        // As with the mode, a bad value is reported once and leaves the setting unchanged.
        return true;
    }
    return false;
}

// Switches only move a setting away from its default; no argument moves it back.
bool cConvertToQelSettings::readSwitch(const std::string& szArgument, std::ostream& out) {
    if (beginsWith(szArgument, {"-cp", "-correct-points"})) {
        correctPoints = true;
        out << "Wrong points will be corrected." << std::endl;
    } else if (beginsWith(szArgument, {"-rl", "-reduce_lists"})) {
        reduceLists = true;
        out << "The number of lists in the Qel object will be reduced." << std::endl;
    } else if (beginsWith(szArgument, {"-addN", "-addNeighbors"})) {
        addNeighbours = true;
        out << "Add to the areas their neighbors and remove not needed areas." << std::endl;
    } else if (beginsWith(szArgument, {"-ncmp", "-not_correct_missing_points"})) {
        // The one switch here that turns a setting off, as missing points are corrected by
        // default.
        correctMissingPoints = false;
        out << "Don't correct points, which are missing in the created area Qel objects."
            << std::endl;
    } else if (beginsWith(szArgument, {"-rfd", "-reduce_function_domains"})) {
        reduceFunctionDomains = true;
        out << "Reduce the bits to store the function (values)." << std::endl;
    } else if (beginsWith(szArgument, {"-rpawp", "-replace_areas_with_points"})) {
        out << "Replace areas, which need more bits to store than their points, with their "
               "points."
            << std::endl;
    } else {
        return false;
    }
    return true;
}

// The echo shows the stored number rather than the text given: "-min_points=-1" prints 4294967295,
// which makes a wrapped value visible.
bool cConvertToQelSettings::readNumber(const std::string& szArgument, std::ostream& out) {
    if (const auto szValue = valueAfter(szArgument, {"-max_area_diff="})) {
        maxAreaDiff = readIntegerValue(szValue->c_str());
        out << "The maximal difference of color values in an areas is: " << maxAreaDiff
            << std::endl;
    } else if (const auto szValue = valueAfter(szArgument, {"-min_points="})) {
        minPoints = readIntegerValue(szValue->c_str());
        out << "The minimum number of points for an area is: " << minPoints << std::endl;
    } else if (const auto szValue = valueAfter(szArgument, {"-max_diff="})) {
        maxDiff = readIntegerValue(szValue->c_str());
        out << "The maximal difference of color values for not areas points: " << maxDiff
            << std::endl;
    } else if (const auto szValue = valueAfter(szArgument, {"-min_point_for_area=", "-min_pfa="})) {
        minPointsForArea = readIntegerValue(szValue->c_str());
        out << "The minimal number of points an area should have, to create an area object for "
               "it: "
            << minPointsForArea << std::endl;
    } else if (const auto szValue =
                   valueAfter(szArgument, {"-min_point_for_neighbor_area=", "-min_pfna="})) {
        minPointsForNeighbourArea = readIntegerValue(szValue->c_str());
        out << "The minimal number of points an neighbor area should have: "
            << minPointsForNeighbourArea << std::endl;
    } else if (const auto szValue = valueAfter(szArgument, {"-max_error="})) {
        // Kept signed: a negative error is refused by the fits, not wrapped.
        maxError = readSignedIntegerValue(szValue->c_str());
        out << "The maximal error for the area border polynomials to find: " << maxError
            << std::endl;
    } else {
        // Not a complaint: the options with fractions or text are still to be tried by
        // readArgument.
        return false;
    }
    return true;
}

void cConvertToQelSettings::readPlainArgument(const std::string& szArgument, std::ostream& out,
                                              std::ostream& err) {
    // The check for '-' comes before the names, so a mistyped option is never taken for a file,
    // and a file name beginning with '-' can't be given as it stands. An empty argument passes the
    // check and takes up a name.
    if (!szArgument.empty() && szArgument[0] == '-') {
        err << "Unknown parameter: " << szArgument << std::endl;
    } else if (!inputFileName) {
        inputFileName = szArgument;
        out << "Name of picture file to convert: " << szArgument << std::endl;
    } else if (!outputFileName) {
        outputFileName = szArgument;
        out << "Name of converted output Qel picture file: " << szArgument << std::endl;
    } else {
        err << "Unknown parameter: " << szArgument << std::endl;
    }
}
