// The body of the expression readers' fuzzer, shared by the fuzzer program
// and the replay test. Byte 0 of an input picks the reader (under-function
// or condition, compressed or XML) and the domains, the rest is the stored
// form it reads. Whatever a reader accepts is copied, evaluated and written
// back in both forms, and what was written must read back.
#ifndef QEL_TESTS_FUZZ_EXPRESSIONREADERSFUZZBODY_H
#define QEL_TESTS_FUZZ_EXPRESSIONREADERSFUZZBODY_H

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <sstream>
#include <string>

#include "elements/cRoot.h"
#include "kinds/cCondition.h"
#include "kinds/cUnderFunction.h"
#include "valueReadersFuzzBody.h"
#include "values/cDomainIntegerBit.h"
#include "values/cDomainNaturalNumberBit.h"
#include "values/cDomainRational.h"
#include "values/cDomains.h"
#include "values/cQelVariable.h"
#include "values/cTypeUnderFunction.h"
#include "values/cTypeVariable.h"

namespace qelFuzz {

enum eExpressionReader {
    COMPRESSED_UNDER_FUNCTION,
    COMPRESSED_CONDITION,
    XML_UNDER_FUNCTION,
    XML_CONDITION,
    EXPRESSION_READER_COUNT
};

// The defining elements of the trees read: roots whose domains give the
// constants and the variable numbers their widths, and the variables that
// stored numbers resolve to (the numbers 1 to 3, the first twice).
class ExpressionSetting {
public:
    static constexpr unsigned int kSettings = 3;

    static ExpressionSetting& get(unsigned int uiSetting) {
        static ExpressionSetting settings[kSettings] = {
            ExpressionSetting(qel::cDomainNaturalNumberBit(16), qel::cDomainNaturalNumberBit(8)),
            ExpressionSetting(qel::cDomainIntegerBit(12), qel::cDomainNaturalNumberBit(2)),
            ExpressionSetting(
                qel::cDomainRational(qel::cDomainIntegerBit(9), qel::cDomainIntegerBit(5)),
                qel::cDomainNaturalNumberBit(3))};
        return settings[uiSetting % kSettings];
    }

    qel::cRoot root;
    std::list<qel::cQelVariable*> liVariables;
    const qel::cDomainSingle* pValueDomain = nullptr;
    const qel::cDomainSingle* pVariableDomain = nullptr;

private:
    ExpressionSetting(const qel::cDomain& valueDomain, const qel::cDomain& variableDomain) {
        root.getDomains()->addDomain(qel::cTypeUnderFunction(), valueDomain);
        root.getDomains()->addDomain(qel::cTypeVariable(), variableDomain);
        pValueDomain = dynamic_cast<const qel::cDomainSingle*>(
            root.getDomains()->getDomainForElement(qel::cTypeUnderFunction()));
        pVariableDomain = dynamic_cast<const qel::cDomainSingle*>(
            root.getDomains()->getDomainForElement(qel::cTypeVariable()));
        for (unsigned int uiNumber : {1u, 2u, 3u, 1u}) {
            variables.emplace_back(new qel::cQelVariable(&root));
            variables.back()->setIntegerValue(uiNumber);
            liVariables.push_back(variables.back().get());
        }
    }

    std::list<std::unique_ptr<qel::cQelVariable>> variables;
};

// The two families in one shape for the checks.
inline qel::cUnderFunction* readBack(const TiXmlElement* pXmlElement, int& outStatus,
                                     ExpressionSetting& setting, const qel::cUnderFunction*) {
    return qel::cUnderFunction::restoreXml(pXmlElement, outStatus, setting.liVariables, nullptr,
                                           &setting.root);
}

inline qel::cCondition* readBack(const TiXmlElement* pXmlElement, int& outStatus,
                                 ExpressionSetting& setting, const qel::cCondition*) {
    return qel::cCondition::restoreXml(pXmlElement, outStatus, setting.liVariables, nullptr,
                                       &setting.root);
}

inline qel::cUnderFunction* readBack(qel::cReadBits& reader, int& outStatus,
                                     ExpressionSetting& setting, const qel::cUnderFunction*) {
    return qel::cUnderFunction::restore(reader, outStatus, setting.liVariables,
                                        setting.pValueDomain, setting.pVariableDomain, nullptr,
                                        &setting.root);
}

inline qel::cCondition* readBack(qel::cReadBits& reader, int& outStatus, ExpressionSetting& setting,
                                 const qel::cCondition*) {
    return qel::cCondition::restore(reader, outStatus, setting.liVariables, setting.pValueDomain,
                                    setting.pVariableDomain, nullptr, &setting.root);
}

// Writes the tree in the compressed form and reads it back: the size is
// what was written and everything written is read, with status 0. Null
// when the tree is not written or not read back.
template <class tTree>
std::unique_ptr<tTree> compressedRoundTrip(const tTree& tree, ExpressionSetting& setting,
                                           const char* szKind, Checker& checker) {
    const Written written = storeCompressed(tree);
    if (!written.bOk) return nullptr;
    if (tree.getCompressedSize() != written.ulBits) {
        checker.fail(std::string(szKind) + ": compressed size " +
                     std::to_string(tree.getCompressedSize()) + " but " +
                     std::to_string(written.ulBits) + " bits written");
    }
    Reader reader(written.data, kBufferSize);
    int iStatus = 0;
    std::unique_ptr<tTree> pRead(
        readBack(reader, iStatus, setting, static_cast<const tTree*>(nullptr)));
    if (iStatus != 0 || pRead == nullptr || reader.getBitReadedCount() != written.ulBits) {
        checker.fail(std::string(szKind) + ": written bits read back with status " +
                     std::to_string(iStatus));
        return nullptr;
    }
    return pRead;
}

// What holds for every tree a reader accepted.
template <class tTree>
void checkExpression(const tTree& tree, ExpressionSetting& setting, bool bFromBits,
                     Checker& checker) {
    const char* szKind = bFromBits ? "compressed expression" : "XML expression";
    const std::unique_ptr<tTree> pClone(tree.clone());
    if (!(*pClone == tree)) checker.fail(std::string(szKind) + ": clone differs from original");
    tree.getValue();
    tree.isValid();
    const unsigned long long ulTime = tree.getTimeNeed(0);
    for (unsigned long long ulMax : {1ULL, 2ULL, 5ULL, ulTime, ulTime + 1}) {
        const unsigned long long ulLimited = tree.getTimeNeed(ulMax);
        if (ulLimited > ulMax || ulLimited != std::min(ulTime, ulMax)) {
            checker.fail(std::string(szKind) + ": time need " + std::to_string(ulLimited) +
                         " with maximum " + std::to_string(ulMax) + " of " +
                         std::to_string(ulTime));
        }
    }

    std::ostringstream xml;
    // A tree lacking a part is written as far as it goes and need not read back.
    if (tree.storeXml(xml) && tree.isValid()) {
        TiXmlDocument document;
        document.Parse(xml.str().c_str());
        int iStatus = 0;
        const std::unique_ptr<tTree> pRead(
            readBack(document.RootElement(), iStatus, setting, static_cast<const tTree*>(nullptr)));
        if (iStatus != 0 || pRead == nullptr || !(*pRead == tree)) {
            checker.fail(std::string(szKind) + ": written XML reads back unequal or with status " +
                         std::to_string(iStatus) + ": " + xml.str());
        }
    }

    const std::unique_ptr<tTree> pRead = compressedRoundTrip(tree, setting, szKind, checker);
    if (pRead == nullptr) return;
    if (bFromBits) {
        if (!(*pRead == tree))
            checker.fail(std::string(szKind) + ": written bits read back unequal");
        return;
    }
    // The constants of a tree from XML are rounded into the domain when
    // written; what was read back holds domain values and stays as it is.
    const std::unique_ptr<tTree> pAgain = compressedRoundTrip(*pRead, setting, szKind, checker);
    if (pAgain != nullptr && !(*pAgain == *pRead)) {
        checker.fail(std::string(szKind) + ": bits written again read back unequal");
    }
}

template <class tTree>
void runExpression(tTree* pTree, int iStatus, ExpressionSetting& setting, bool bFromBits,
                   Checker& checker) {
    const std::unique_ptr<tTree> pOwned(pTree);
    if (iStatus >= 0 && pOwned != nullptr) checkExpression(*pOwned, setting, bFromBits, checker);
}

// XML texts with a not-a-number constant are left out: its number text
// reads back as infinity.
inline bool holdsNotANumber(const std::string& szText) {
    std::string szLower(szText);
    std::transform(szLower.begin(), szLower.end(), szLower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return szLower.find("nan") != std::string::npos;
}

// Reads one input with the reader its byte 0 picks and hands the tree read
// (owned by the callee, null when none), the status, the setting and whether
// it came from bits to visit. XML texts that only test the XML library, and
// those with a not-a-number constant, are not read.
template <class tVisit>
void readExpression(const uint8_t* pData, size_t uiSize, tVisit visit) {
    if (uiSize == 0) return;
    const unsigned int uiReader = pData[0] % EXPRESSION_READER_COUNT;
    const unsigned int uiVariant = pData[0] / EXPRESSION_READER_COUNT;
    ExpressionSetting& setting = ExpressionSetting::get(uiVariant);
    const std::string szInput(reinterpret_cast<const char*>(pData) + 1, uiSize - 1);
    int iStatus = 0;
    if (uiReader <= COMPRESSED_CONDITION) {
        Reader reader(szInput, kBufferSize);
        const unsigned int uiLeadingBits = (uiVariant / ExpressionSetting::kSettings) % 8;
        unsigned int uiIgnored = 0;
        if (uiLeadingBits != 0) reader.readBits(uiIgnored, uiLeadingBits);
        if (uiReader == COMPRESSED_UNDER_FUNCTION) {
            visit(readBack(reader, iStatus, setting,
                           static_cast<const qel::cUnderFunction*>(nullptr)),
                  iStatus, setting, true);
        } else {
            visit(readBack(reader, iStatus, setting, static_cast<const qel::cCondition*>(nullptr)),
                  iStatus, setting, true);
        }
        return;
    }
    if (xmlNesting(szInput) > kMaxXmlNesting || holdsNotANumber(szInput)) return;
    TiXmlDocument document;
    document.Parse(szInput.c_str());
    const TiXmlElement* pRoot = document.RootElement();
    if (uiReader == XML_UNDER_FUNCTION) {
        visit(readBack(pRoot, iStatus, setting, static_cast<const qel::cUnderFunction*>(nullptr)),
              iStatus, setting, false);
    } else {
        visit(readBack(pRoot, iStatus, setting, static_cast<const qel::cCondition*>(nullptr)),
              iStatus, setting, false);
    }
}

// Runs one input; returns the fault found, empty when there is none.
inline std::string runExpressionReaders(const uint8_t* pData, size_t uiSize) {
    Checker checker;
    readExpression(
        pData, uiSize,
        [&checker](auto* pTree, int iStatus, ExpressionSetting& setting, bool bFromBits) {
            runExpression(pTree, iStatus, setting, bFromBits, checker);
        });
    return checker.fault();
}

}  // namespace qelFuzz

#endif
