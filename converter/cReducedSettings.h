// The parameters of one reduced conversion, with the derived fewest points
// of an area element.
#ifndef QEL_CONVERTER_CREDUCEDSETTINGS_H
#define QEL_CONVERTER_CREDUCEDSETTINGS_H

namespace nConvertToQel {
namespace nConvertReduced {

struct cReducedSettings {
    bool evaluateBackground = true;
    unsigned long maxAreaDiff = 2;
    unsigned long minPoints = 1;
    unsigned long maxDiff = 16;
    unsigned int minPointsForNeighbourArea = 0;
    bool correctPoints = false;
    bool correctMissingPoints = true;
    bool addNeighbours = false;
    bool reduceFunctionDomains = false;
    bool replaceAreasWithPoints = true;
    // The effective value: never 0.
    unsigned int minPointsForArea = 5;
    double maxError = 0.0;

    // The given value, or when it is 0: 5 with area replacement, else 7
    // with function domain reduction, else 14.
    static unsigned int effectiveMinPointsForArea(unsigned int uiGiven,
                                                  bool bReplaceAreasWithPoints,
                                                  bool bReduceFunctionDomains);
};

}  // namespace nConvertReduced
}  // namespace nConvertToQel

#endif
