// The comment element: evaluation passes through it, cost, both stored forms
// and their readers, copying and comparison, and the texts' way through the
// root's optional part in the compressed form.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "elements/cList.h"
#include "elements/cOptionalPart.h"
#include "elements/cPoint.h"
#include "elements/cRoot.h"
#include "kinds/cComment.h"
#include "tests/elements/pointPropertyTestSupport.h"
#include "tests/elements/rootTestSupport.h"
#include "values/cDomainNaturalNumber.h"
#include "values/cQelVariable.h"
#include "values/cTypeComments.h"

namespace {

using namespace qelTest;
using qel::cComment;
using qel::cList;
using qel::cOptionalPart;
using qel::cPoint;
using qel::cQelElement;
using qel::cQelVariable;
using qel::cRoot;

// The returned comment has no owner yet: callers here wrap it in an ElementPtr or hand it to a
// root or list. The default value has 12 characters, so the XML writer puts it into an attribute
// and not into a value element.
cComment* commentOverPoint(const std::string& szKey = "title",
                           const std::string& szValue = "a plain text") {
    return new cComment(szKey, szValue, newPoint({1, 2}));
}

TEST(CommentTest, ConstructionAndTexts) {
    cPoint* pPoint = newPoint({1, 2});
    cComment* pComment = new cComment("k", "v", pPoint);
    // Only the comment gets an owner. The point was handed to it as its subobject and must not be
    // freed a second time through pPoint.
    ElementPtr owner(pComment);
    EXPECT_EQ(pComment->getType(), 'c');
    EXPECT_EQ(pPoint->getSuperiorQelElement(), pComment);
    EXPECT_EQ(pComment->getKey(), "k");
    EXPECT_EQ(pComment->getValue(), "v");
    // The number stays 0 until an export of the root or the compressed reader assigns one, so 0
    // alone does not tell whether the comment was numbered.
    EXPECT_EQ(pComment->getCommentNumber(), 0u);
    pComment->setKey("key");
    pComment->setValue("value");
    EXPECT_EQ(pComment->getKey(), "key");
    EXPECT_EQ(pComment->getValue(), "value");

    // With a superior it enters it in front.
    cList* pList = new cList(newPoint({1}), newPoint({2}));
    ElementPtr listOwner(pList);
    // The second point is fetched before the comment is built, because afterwards place 2 of the
    // list holds the comment and the point lies one level deeper.
    cQelElement* pSecond = pList->getUnderobject(2);
    // The constructor links both ways: the comment takes the point's place in the list, and the
    // point's superior becomes the comment. The new comment needs no ElementPtr, as it now belongs
    // to the list.
    cComment* pEntered = new cComment("k", "v", pSecond, pList);
    EXPECT_EQ(pList->getUnderobject(1), pEntered);
    EXPECT_EQ(pSecond->getSuperiorQelElement(), pEntered);
    EXPECT_EQ(pList->getNumberOfElements('c'), 1u);
}

TEST(CommentTest, EvaluationPassesThrough) {
    // Three levels are stacked, comment over property over point, so that the position and the
    // property must both reach the collector through the comment.
    cComment* pComment =
        new cComment("k", "v", new qel::cProperty(property(1, {1, 2, 3}), newPoint({4, 5})));
    ElementPtr owner(pComment);
    PositionCollector collector;
    EXPECT_TRUE(pComment->evalueObjectSimple(collector));
    ASSERT_EQ(collector.seen.size(), 1u);
    EXPECT_EQ(collector.seen[0].position, (std::vector<double>{4, 5}));
    EXPECT_EQ(collector.seen[0].kinds, (std::vector<unsigned int>{1}));
    // A collector built with 1 ends the evaluation, and its refusal has to come out of the comment
    // as false. A comment that swallowed it would let a superior element carry on.
    PositionCollector stopping(1);
    EXPECT_FALSE(pComment->evalueObjectSimple(stopping));

    ElementCollector asked;
    // With a set of type letters the evaluation delivers elements and not positions. Asked for
    // 'c', the comment hands over itself and nothing from below.
    EXPECT_TRUE(pComment->evalueObjectSimple(asked, 0, {'c'}));
    EXPECT_EQ(asked.elements, (std::vector<const cQelElement*>{pComment}));
    ElementCollector points;
    // The letter 'l' selects the point as well, although the point's own getType() gives 'p'. The
    // letters in the set are therefore more than a plain comparison with getType().
    EXPECT_TRUE(pComment->evalueObjectSimple(points, 0, {'l'}));
    ASSERT_EQ(points.elements.size(), 1u);
    EXPECT_EQ(points.elements[0]->getType(), 'p');

    // With no subobject there is nothing to pass the evaluation on to, which gives false for
    // positions and for 'p'. The request for 'c' still succeeds, because the comment answers it
    // itself.
    cComment alone("k", "v");
    EXPECT_FALSE(alone.evalueObjectSimple(collector));
    EXPECT_FALSE(alone.evalueObjectSimple(points, 0, {'p'}));
    EXPECT_TRUE(alone.evalueObjectSimple(points, 0, {'c'}));
}

TEST(CommentTest, TimeNeed) {
    // The point costs 3 (two entries).
    ElementPtr comment(commentOverPoint());
    // The comment adds 1 to the point's 3. A maximum of 0 means no bound and gives 4; otherwise
    // the result is the smaller of maximum and need, so 2 gives 2 and 100 gives 4.
    const std::vector<std::pair<unsigned long long, unsigned long long>> cases = {
        {0, 4}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {100, 4}};
    for (const auto& [ulMax, ulNeed] : cases) {
        EXPECT_EQ(comment->getTimeNeed(ulMax), ulNeed) << ulMax;
    }
    // A comment without subobject costs just its own 1.
    EXPECT_EQ(cComment("k", "v").getTimeNeed(0), 1u);
}

TEST(CommentTest, XmlText) {
    struct TextCase {
        const char* szName;
        std::string szKey;
        std::string szValue;
        std::string szHead;
    };
    // The value moves into an element from 20 characters on, or when it holds a line break, as the
    // three characters of "a\nb" show. The key stays an attribute either way. In the case with
    // blanks, 21 characters force the element form: the blanks at both ends become references,
    // while in the run of two the first stays plain and only the second is replaced.
    const std::vector<TextCase> cases = {
        {"19 characters in the attribute", "k", "1234567890123456789",
         "<comment key=\"k\" value=\"1234567890123456789\">\n"},
        {"20 characters in an element", "k", "12345678901234567890",
         "<comment key=\"k\">\n<value>12345678901234567890</value>\n"},
        // Line breaks and tabs are written as references, which the XML
        // library does not turn into blanks.
        {"a line break in an element", "k\tl", "a\nb",
         "<comment key=\"k&#x9;l\">\n<value>a&#xA;b</value>\n"},
        // The rule counts the characters before escaping.
        {"escaped texts", "say \"hi\"", "a & b <c>",
         "<comment key=\"say &quot;hi&quot;\" value=\"a &amp; b &lt;c&gt;\">\n"},
        {"empty texts", "", "", "<comment key=\"\" value=\"\">\n"},
        // Element text loses blanks at its ends and in runs to the XML library.
        {"blanks in an element", "k", " one  two three four ",
         "<comment key=\"k\">\n<value>&#x20;one &#x20;two three four&#x20;</value>\n"},
    };
    const std::string szPoint =
        "<point>\n<vector type=\"position\">\n<value>1</value>\n<value>2</value>\n</vector>\n"
        "</point>\n";
    for (const TextCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        ElementPtr comment(commentOverPoint(testCase.szKey, testCase.szValue));
        // The value element, if there is one, belongs to the head and so stands before the
        // subobject. The closing tag follows the point in both forms.
        EXPECT_EQ(elementXml(*comment), testCase.szHead + szPoint + "</comment>\n");
    }

    // Without subobject the XML writer writes what there is and succeeds.
    cComment alone("k", "v");
    // The XML form tolerates a missing subobject, unlike the compressed writer, which refuses such
    // a comment in CompressedFieldsAndSize.
    std::ostringstream out;
    EXPECT_TRUE(alone.storeXml(out));
    EXPECT_EQ(out.str(), "<comment key=\"k\" value=\"v\">\n</comment>\n");

    // Texts XML cannot hold would make the whole document unreadable.
    for (const std::string& szBad : {std::string("a\x01"), std::string("\xff")}) {
        ElementPtr badKey(commentOverPoint(szBad, "v"));
        ElementPtr badValue(commentOverPoint("k", szBad));
        std::ostringstream bad;
        EXPECT_FALSE(badKey->storeXml(bad));
        EXPECT_FALSE(badValue->storeXml(bad));
        // Both refusals share one stream that must still be empty: the texts have to be checked
        // before the opening tag goes out, or half an element would be left behind.
        EXPECT_EQ(bad.str(), "");
    }
}

TEST(CommentTest, XmlReader) {
    struct XmlCase {
        const char* szName;
        std::string szText;
        int iStatus;
        std::string szKey;
        std::string szValue;
        bool bSubobject;
    };
    // The statuses grade the result. 0 is a full read, 2 a comment that is usable but lacks a text
    // or had something passed over, and -2 one without subobject or under a wrong element name.
    // With the value already given as attribute, a value element counts as the subobject; being
    // none, it leads to -2 even though a point follows.
    const std::vector<XmlCase> cases = {
        {"attributes", "<comment key=\"k\" value=\"v\"><point/></comment>", 0, "k", "v", true},
        {"value element", "<comment key=\"k\"><value>v w</value><point/></comment>", 0, "k", "v w",
         true},
        {"value element after the subobject",
         "<comment key=\"k\"><point/><value>v</value></comment>", 0, "k", "v", true},
        {"empty value element", "<comment key=\"k\"><value/><point/></comment>", 0, "k", "", true},
        {"escaped texts",
         "<comment key=\"say &quot;hi&quot;\" value=\"a &amp; b\"><point/></comment>", 0,
         "say \"hi\"", "a & b", true},
        // The XML library condenses white space in element text.
        {"condensed value element",
         "<comment key=\"k\"><value>  a \n  b </value><point/></comment>", 0, "k", "a b", true},
        {"the attribute keeps its characters",
         "<comment key=\"k\" value=\"  a  b \"><point/></comment>", 0, "k", "  a  b ", true},
        {"no key", "<comment value=\"v\"><point/></comment>", 2, "", "v", true},
        {"no value", "<comment key=\"k\"><point/></comment>", 2, "k", "", true},
        {"a value element once the value is given is a subobject",
         "<comment key=\"k\" value=\"v\"><value>w</value><point/></comment>", -2, "k", "v", false},
        {"two subobjects", "<comment key=\"k\" value=\"v\"><point/><background/></comment>", 2, "k",
         "v", true},
        {"comments and text are passed over",
         "<comment key=\"k\" value=\"v\"><!-- c -->text<point/></comment>", 0, "k", "v", true},
        {"no subobject", "<comment key=\"k\" value=\"v\"/>", -2, "k", "v", false},
        {"another name", "<comments key=\"k\" value=\"v\"><point/></comments>", -2, "", "", false},
    };
    for (const XmlCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        const Xml xml(testCase.szText);
        // The text must parse as XML first, so that a status other than 0 can only come from the
        // comment's own reader and not from a mistyped case.
        ASSERT_FALSE(xml.document.Error());
        int iStatus = 0;
        std::list<cQelVariable*> liVariables;
        // The constructor does the reading and cannot return a failure, so the object exists for
        // negative statuses too. It gets its owner before the first check for that reason.
        cComment* pRead = new cComment(xml.root(), iStatus, liVariables);
        ElementPtr owner(pRead);
        EXPECT_EQ(iStatus, testCase.iStatus);
        EXPECT_EQ(pRead->getKey(), testCase.szKey);
        EXPECT_EQ(pRead->getValue(), testCase.szValue);
        // Element 1 is the comment itself and element 2 the first one below it, so null here means
        // that no subobject was read.
        EXPECT_EQ(pRead->getConstQelElement(2) != nullptr, testCase.bSubobject);
        EXPECT_TRUE(liVariables.empty());
    }
    int iStatus = 0;
    std::list<cQelVariable*> liVariables;
    // The cast picks the constructor that takes an XML element, as a bare nullptr does not say
    // which type is meant. A null element gives -1, apart from the -2 of an element that was there
    // but unusable.
    const cComment none(static_cast<const TiXmlElement*>(nullptr), iStatus, liVariables);
    EXPECT_EQ(iStatus, -1);
}

TEST(CommentTest, XmlRoundTrip) {
    // The values cover both places of the XML form. The first has 16 characters and "a  b" has 4,
    // so they go through the attribute; the line break and the two long texts take the value
    // element, where blanks survive only because the writer turns some into references.
    for (const std::string& szValue :
         {std::string("short & \"quoted\""), std::string("a longer value <with> markup"),
          std::string("two\nlines"), std::string("  blanks at the ends and  in runs  "),
          std::string("a  b")}) {
        SCOPED_TRACE(szValue);
        ElementPtr comment(commentOverPoint("a \"key\" & more", szValue));
        std::istringstream in(elementXml(*comment));
        int iStatus = 0;
        // The general reader chooses the class by the element name, so this also checks that
        // "comment" leads back to a comment and not just that its constructor works.
        ElementPtr read(cQelElement::restoreXml(in, &iStatus));
        EXPECT_EQ(iStatus, 0);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->equal(*comment));
    }
}

TEST(CommentTest, CopyingAndComparison) {
    ElementPtr comment(commentOverPoint("key", "value"));
    // The copy constructor takes over key and value but not the subobject. That is why
    // equalElement(), which looks at the one element, agrees while equal(), which also compares
    // what lies below, does not.
    const cComment alone(static_cast<cComment&>(*comment));
    EXPECT_EQ(alone.getConstQelElement(2), nullptr);
    EXPECT_EQ(alone.getKey(), "key");
    EXPECT_TRUE(alone.equalElement(*comment));
    EXPECT_FALSE(alone.equal(*comment));

    // Number 0 asks for the whole object, here the comment and its point, which makes two elements
    // under the letter 'u'.
    ElementPtr whole(comment->copy(0));
    EXPECT_TRUE(whole->equal(*comment));
    EXPECT_EQ(whole->getNumberOfElements('u'), 2u);
    // Neither comment offers a part numbered 1, with or without the point below, so both calls
    // give null and there is no copy to free.
    EXPECT_EQ(comment->copy(1), nullptr);
    EXPECT_EQ(alone.copy(1), nullptr);
    ElementPtr point(comment->copyElement('p', 1, false));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->getType(), 'p');
    // For 'u' and 0 the copy holds the comment alone, without its point, whereas 'p' and 1 above
    // reached the point below it.
    ElementPtr element(comment->copyElement('u', 0, false));
    EXPECT_EQ(element->getNumberOfElements('u'), 1u);

    struct EqualCase {
        const char* szName;
        std::string szKey;
        std::string szValue;
        bool bEqual;
    };
    // The texts are compared exactly: a capital letter in the key or one blank at the end of the
    // value is enough to make two comments differ.
    const std::vector<EqualCase> cases = {
        {"same", "key", "value", true},
        {"key in other case", "Key", "value", false},
        {"other value", "key", "value ", false},
    };
    for (const EqualCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        ElementPtr other(commentOverPoint(testCase.szKey, testCase.szValue));
        // Both directions are tried, because equal() is called on a different object each time and
        // has to come to the same answer.
        EXPECT_EQ(comment->equal(*other), testCase.bEqual);
        EXPECT_EQ(other->equal(*comment), testCase.bEqual);
    }
    EXPECT_FALSE(comment->equal(*comment->getConstQelElement(2)));
}

// The fields of a bit string, least significant bit first.
std::string bitString(const std::vector<std::pair<unsigned long long, unsigned char>>& fields) {
    // Each pair is a value and its width in bits. The pairs {9, 8} and {2, 4} make 9 the lowest
    // eight bits and 2 the next four.
    Writer writer;
    for (const auto& field : fields) EXPECT_TRUE(writer.put(field.first, field.second));
    return writer.finish();
}

// A root over a comment over a point of two 8-bit dimensions.
cRoot* rootOverComment(cQelElement* pMain) {
    // The root takes over pMain. The plane is declared at once, since the tests that store the
    // root or compute sizes need the widths of the point's dimensions.
    cRoot* pRoot = new cRoot(pMain);
    declarePlane(*pRoot);
    return pRoot;
}

// A root over four nested comments over a point, numbered 0 to 3 by the
// export.
cRoot* rootWithFourComments() {
    cQelElement* pMain = newPoint({1, 2});
    // Each turn wraps what was built before, so the comment made last is the outermost. It is
    // found as ('c', 1) and gets number 0, while the one directly over the point is ('c', 4) with
    // number 3.
    for (int i = 0; i < 4; ++i) pMain = new cComment("k", "v", pMain);
    cRoot* pRoot = rootOverComment(pMain);
    // The export returns a new optional part that the caller must free. Only its side effects are
    // wanted here: the numbers in the comments and the comments domain in the root.
    delete pRoot->exportCommentsIntoOptionalPart();
    return pRoot;
}

// Replaces the comments domain the export set (null: none, the standard one).
void declareCommentsDomain(cRoot& root, qel::cDomain* pDomain) {
    // The domain left by the export has to go in both cases. Otherwise the null case would still
    // use the export's domain and not the standard one.
    root.getDomains()->deleteDomain(qel::cTypeComments());
    if (pDomain != nullptr) declare(*root.getDomains(), qel::cTypeComments(), pDomain);
}

TEST(CommentTest, CompressedFieldsAndSize) {
    // The number in the comments domain after the code 7: 3 bits for a
    // maximum of 5, the standard 8 bits without a domain.
    struct BitCase {
        const char* szName;
        qel::cDomain* pDomain;
        unsigned int uiBits;
    };
    const std::vector<BitCase> cases = {
        {"maximum 5", new qel::cDomainNaturalNumber(5), 3},
        {"standard domain", nullptr, 8},
    };
    for (const BitCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        RootPtr root(rootWithFourComments());
        declareCommentsDomain(*root, testCase.pDomain);
        // The innermost comment has just the point below it, so its bits are short enough to check
        // one by one, and its number 3 differs from the default 0.
        cComment& comment = static_cast<cComment&>(*root->getQelElement('c', 4));
        ASSERT_EQ(comment.getCommentNumber(), 3u);
        const Stored stored = elementBits(comment);
        ASSERT_TRUE(stored.bOk);
        // The layout is a 4-bit code, the number, then the subobject with a code of its own. The
        // point's code therefore begins at bit 4 + 3 = 7 for the maximum of 5 and at bit 4 + 8 =
        // 12 for the standard domain.
        EXPECT_EQ(bitsAt(stored.data, 0, 4), 7u);
        EXPECT_EQ(bitsAt(stored.data, 4, testCase.uiBits), 3u);
        EXPECT_EQ(bitsAt(stored.data, 4 + testCase.uiBits, 4), 1u);  // the point
        // getCompressedSize() works the length out without writing and has to use the same domain
        // as the writer, or the two would drift apart.
        EXPECT_EQ(comment.getCompressedSize(), stored.ulBits);

        Reader reader(stored.data);
        int iStatus = 0;
        std::list<cQelVariable*> liVariables;
        // restoreInternal() reads the code 7 itself and then builds the comment. The bit string
        // must thus begin with the code, unlike the one given straight to the constructor in
        // CompressedReader.
        ElementPtr read(cQelElement::restoreInternal(reader, iStatus, liVariables,
                                                     root->getValidValueDomains(), root.get()));
        EXPECT_EQ(iStatus, 0);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(static_cast<cComment&>(*read).getCommentNumber(), 3u);
        // The reader must stop exactly where the writer did. One bit more or less would shift
        // whatever follows the comment in a larger object.
        EXPECT_EQ(reader.getBitReadedCount(), stored.ulBits);
    }

    // A number the domain cannot hold would come back as another comment's.
    RootPtr root(rootWithFourComments());
    // The number 3 would fit into the two bits that a maximum of 2 needs, but it lies above that
    // maximum. The writer goes by the value and not only by the width.
    declareCommentsDomain(*root, new qel::cDomainNaturalNumber(2));
    Stored refused = elementBits(*root->getQelElement('c', 4));
    EXPECT_FALSE(refused.bOk);
    // A refusal leaves no bits at all, not even the code, so the number has to be checked before
    // the first field is written.
    EXPECT_EQ(refused.ulBits, 0u);

    cComment alone("k", "v");
    refused = elementBits(alone);
    EXPECT_FALSE(refused.bOk);
    EXPECT_EQ(refused.ulBits, 0u);
    // Without a root the standard domain applies: 4 bits of code and 8 of number give 12. The size
    // is given although the writer refuses the comment for its missing subobject.
    EXPECT_EQ(alone.getCompressedSize(), 12u);
}

TEST(CommentTest, CompressedReader) {
    struct BitCase {
        const char* szName;
        std::vector<std::pair<unsigned long long, unsigned char>> fields;
        int iStatus;
        unsigned long long ulNumber;
        bool bSubobject;
    };
    // The fields start after the comment's code, which the constructor expects to be consumed
    // already. A number cut off after 5 of its 8 bits gives -2; a subobject code of 0 still leaves
    // a comment with its number, so the status is only 2.
    const std::vector<BitCase> cases = {
        {"number and background point", {{9, 8}, {2, 4}, {0, 1}}, 0, 9, true},
        {"an empty subobject", {{9, 8}, {0, 4}}, 2, 9, false},
        {"the number cut short", {{9, 5}}, -2, 0, false},
        {"nothing", {}, -2, 0, false},
    };
    // No export has run on this root, so it has no comments domain and the numbers are read with
    // the standard 8 bits.
    RootPtr root(rootOverComment(commentOverPoint()));
    const qel::cDomains domains = root->getValidValueDomains();
    for (const BitCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        Reader reader(bitString(testCase.fields));
        int iStatus = 0;
        std::list<cQelVariable*> liVariables;
        cComment* pRead = new cComment(reader, iStatus, liVariables, domains, root.get());
        ElementPtr owner(pRead);
        EXPECT_EQ(iStatus, testCase.iStatus);
        EXPECT_EQ(pRead->getConstQelElement(2) != nullptr, testCase.bSubobject);
        // The number is checked only for statuses of 0 and above, since after a failed read it
        // carries no meaning.
        if (iStatus >= 0) {
            EXPECT_EQ(pRead->getCommentNumber(), testCase.ulNumber);
        }
        // The compressed element holds only the number. The texts stay empty until the root hands
        // them out from its optional part.
        EXPECT_EQ(pRead->getKey(), "");
    }
    // Without root nothing is read.
    Reader reader(bitString({{9, 8}, {2, 4}, {0, 1}}));
    int iStatus = 0;
    std::list<cQelVariable*> liVariables;
    const cComment orphan(reader, iStatus, liVariables, domains, nullptr);
    // A status of -1 means that reading could not begin. The bit count of 0 shows that the test
    // for the root comes before the first read, which leaves the reader usable.
    EXPECT_EQ(iStatus, -1);
    EXPECT_EQ(reader.getBitReadedCount(), 0u);
    reader.getStream().setstate(std::ios::failbit);
    // The status is set back to 0, or the -1 of the read before would pass for the result of this
    // one. This time the root is there and only the failed stream stands in the way.
    iStatus = 0;
    const cComment failed(reader, iStatus, liVariables, domains, root.get());
    EXPECT_EQ(iStatus, -1);
}

// The comment export and import of the root

// A root over a list of two comments (title, note) over points.
cRoot* rootWithTwoComments() {
    return rootOverComment(new cList(commentOverPoint("title", "The title"),
                                     new cComment("note", "a note & more", newPoint({3, 4}))));
}

std::vector<std::pair<std::string, std::string>> entriesOf(const cOptionalPart& part) {
    std::vector<std::pair<std::string, std::string>> entries;
    // Entries are counted from 1 up to and including their number; each pair is a key and its
    // text, in the stored order.
    for (unsigned long long ul = 1; ul <= part.getNumberOfEntries(); ++ul) {
        entries.push_back(part.getEntry(ul));
    }
    return entries;
}

TEST(CommentTest, ExportNumbersTheCommentsIntoACopy) {
    RootPtr root(rootWithTwoComments());
    root->getOptionalPart()->addEntry("author", "me");
    // The exported part belongs to the caller. It starts with the root's own entries and adds one
    // for each comment, with the comment's number between two @ signs before the key.
    std::unique_ptr<cOptionalPart> exported(root->exportCommentsIntoOptionalPart());
    using tEntries = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(
        entriesOf(*exported),
        (tEntries{{"author", "me"}, {"@0@title", "The title"}, {"@1@note", "a note & more"}}));
    // The root's own optional part must not gain the comment entries, or a second export would
    // find them and add them again.
    EXPECT_EQ(entriesOf(*root->getOptionalPart()), (tEntries{{"author", "me"}}));
    EXPECT_EQ(static_cast<cComment*>(root->getQelElement('c', 1))->getCommentNumber(), 0u);
    EXPECT_EQ(static_cast<cComment*>(root->getQelElement('c', 2))->getCommentNumber(), 1u);
    const qel::cDomain* pDomain = root->getDomains()->getDomainForElement(qel::cTypeComments());
    ASSERT_NE(pDomain, nullptr);
    // The domain's maximum is the highest number given, not the count: two comments are numbered 0
    // and 1, which makes it 1.
    EXPECT_TRUE(*pDomain == qel::cDomainNaturalNumber(1));

    // Without comments the copy is plain and no domain is set.
    RootPtr plain(rootOverComment(newPoint({1, 2})));
    // The entry looks like one for a comment, yet a root without comments copies it unchanged, as
    // there is nothing it could be confused with.
    plain->getOptionalPart()->addEntry("@1@x", "y");
    std::unique_ptr<cOptionalPart> copy(plain->exportCommentsIntoOptionalPart());
    EXPECT_EQ(entriesOf(*copy), (tEntries{{"@1@x", "y"}}));
    EXPECT_EQ(plain->getDomains()->getDomainForElement(qel::cTypeComments()), nullptr);
    // A root without a main object has no elements to search for comments, and the caller still
    // gets a part, an empty one, and not null.
    RootPtr empty(new cRoot());
    std::unique_ptr<cOptionalPart> emptyCopy(empty->exportCommentsIntoOptionalPart());
    EXPECT_EQ(emptyCopy->getNumberOfEntries(), 0u);
}

TEST(CommentTest, ImportGivesTheCommentsTheirTexts) {
    struct ImportCase {
        const char* szName;
        std::vector<std::pair<std::string, std::string>> entries;
        std::vector<std::pair<std::string, std::string>> texts;  // of comments 0 and 1
    };
    // The number is read between the first and second @, and the rest is the comment's key. For
    // "@1@b" comment 1 takes "b", and comment 0, below the largest number but without an entry, is
    // emptied. Negative and overflowing numbers do not count as the largest, so the old texts
    // stay.
    const std::vector<ImportCase> cases = {
        {"both", {{"@0@a", "x"}, {"@1@b", "y"}}, {{"a", "x"}, {"b", "y"}}},
        {"the key after the second @", {{"@0@a@b", "x"}}, {{"a@b", "x"}, {"old1", "v1"}}},
        {"the last of one number counts", {{"@1@a", "x"}, {"@1@b", "y"}}, {{"", ""}, {"b", "y"}}},
        {"blanks and a sign before the number", {{"@ +1@b", "y"}}, {{"", ""}, {"b", "y"}}},
        {"no digits count as 0", {{"@x@a", "x"}}, {{"a", "x"}, {"old1", "v1"}}},
        {"no second @: the whole key", {{"@1", "y"}}, {{"", ""}, {"@1", "y"}}},
        // Comments numbered up to the largest number take empty texts.
        {"a number past the comments", {{"@5@x", "y"}}, {{"", ""}, {"", ""}}},
        {"a negative number is passed over", {{"@-1@x", "y"}}, {{"old0", "v0"}, {"old1", "v1"}}},
        // Numbers beyond 64 bits name no comment; nothing is sized by them.
        {"an overflowing number is passed over",
         {{"@99999999999999999999999@x", "y"}},
         {{"old0", "v0"}, {"old1", "v1"}}},
        {"the largest number sizes nothing",
         {{"@9223372036854775807@x", "y"}},
         {{"", ""}, {"", ""}}},
        {"other entries stay", {{"title", "t"}}, {{"old0", "v0"}, {"old1", "v1"}}},
    };
    for (const ImportCase& testCase : cases) {
        SCOPED_TRACE(testCase.szName);
        RootPtr root(rootWithTwoComments());
        delete root->exportCommentsIntoOptionalPart();  // numbers them 0 and 1
        for (unsigned int i = 1; i <= 2; ++i) {
            cComment* pComment = static_cast<cComment*>(root->getQelElement('c', i));
            // The marks old0 and old1 make an untouched comment distinguishable from an emptied
            // one, which the original titles would do less plainly.
            pComment->setKey("old" + std::to_string(i - 1));
            pComment->setValue("v" + std::to_string(i - 1));
        }
        for (const auto& entry : testCase.entries) {
            root->getOptionalPart()->addEntry(entry.first, entry.second);
        }
        root->extractCommentsFromOptionalPart();
        for (unsigned int i = 1; i <= 2; ++i) {
            const cComment* pComment = static_cast<cComment*>(root->getQelElement('c', i));
            EXPECT_EQ(pComment->getKey(), testCase.texts[i - 1].first) << i;
            EXPECT_EQ(pComment->getValue(), testCase.texts[i - 1].second) << i;
        }
        // The entries that begin with @ are gone afterwards, including those that were passed over
        // because their number named no comment.
        EXPECT_EQ(root->getOptionalPart()->getEntries("@", false).size(), 0u);
    }

    // Without comments the entries stay.
    RootPtr plain(rootOverComment(newPoint({1, 2})));
    plain->getOptionalPart()->addEntry("@1@x", "y");
    plain->extractCommentsFromOptionalPart();
    EXPECT_EQ(plain->getOptionalPart()->getNumberOfEntries(), 1u);
}

TEST(CommentTest, WholeObjectsRoundTripInBothForms) {
    RootPtr root(rootWithTwoComments());
    root->getOptionalPart()->addEntry("author", "me");
    std::ostringstream xml;
    // The XML form writes the texts inside the comments, so this half of the test does not depend
    // on the optional part. The comparison follows before store() adds a comments domain to the
    // root.
    ASSERT_TRUE(root->storeXml(xml));
    std::istringstream xmlIn(xml.str());
    int iStatus = 0;
    ElementPtr fromXml(cQelElement::restoreXml(xmlIn, &iStatus));
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(fromXml, nullptr);
    EXPECT_TRUE(fromXml->equal(*root));

    std::ostringstream bits;
    // Storing exports the comments on the way: the elements carry numbers, and the texts travel as
    // entries of the optional part that is written.
    ASSERT_TRUE(root->store(bits));
    EXPECT_EQ(root->getCompressedSize(), bits.str().size() * 8);
    std::istringstream bitsIn(bits.str());
    ElementPtr fromBits(cQelElement::restore(bitsIn, &iStatus));
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(fromBits, nullptr);
    cRoot& read = static_cast<cRoot&>(*fromBits);
    EXPECT_EQ(static_cast<cComment*>(read.getQelElement('c', 1))->getKey(), "title");
    EXPECT_EQ(static_cast<cComment*>(read.getQelElement('c', 2))->getValue(), "a note & more");
    // Only the root's own entry is left, because the reader gives the two comment entries back to
    // their comments and removes them.
    EXPECT_EQ(entriesOf(*read.getOptionalPart()),
              (std::vector<std::pair<std::string, std::string>>{{"author", "me"}}));
    // The comments domain stays in both roots' domains after storing.
    EXPECT_TRUE(fromBits->equal(*root));
}

TEST(CommentTest, OwnEntriesLikeCommentEntriesAreNotLostSilently) {
    // With comments, the reader would take the root's own entry for a
    // comment's text and drop it: such a root is not written.
    RootPtr root(rootWithTwoComments());
    root->getOptionalPart()->addEntry("@1@x", "own");
    std::ostringstream bits;
    // The root has a comment 1, so "@1@x" could not be told apart from that comment's entry once
    // it is written.
    EXPECT_FALSE(root->store(bits));
    std::ostringstream xml;
    // In XML the comments keep their texts with them, so the own entry cannot be mistaken and the
    // same root is written.
    EXPECT_TRUE(root->storeXml(xml));

    // Without comments it stays an ordinary entry.
    RootPtr plain(rootOverComment(newPoint({1, 2})));
    plain->getOptionalPart()->addEntry("@1@x", "own");
    std::ostringstream plainBits;
    ASSERT_TRUE(plain->store(plainBits));
    std::istringstream in(plainBits.str());
    int iStatus = 0;
    ElementPtr read(cQelElement::restore(in, &iStatus));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(entriesOf(*static_cast<cRoot&>(*read).getOptionalPart()),
              (std::vector<std::pair<std::string, std::string>>{{"@1@x", "own"}}));
}

TEST(CommentTest, ManyCommentsKeepTheirNumbersInTheCompressedForm) {
    // 300 comments need a 9-bit number, more than the standard domain has.
    cQelElement* pMain = newPoint({1, 1});
    // The names count from the inside: k0 lies directly over the point and k299 is the outermost.
    // The export numbers from the outside, so k299 gets 0 and k0 gets 299.
    for (int i = 0; i < 300; ++i) pMain = new cComment("k" + std::to_string(i), "v", pMain);
    RootPtr root(rootOverComment(pMain));
    std::ostringstream bits;
    // The number 299 lies between 256 and 511 and needs nine bits, which works only because
    // store() sets a comments domain with a fitting maximum before the elements are written.
    ASSERT_TRUE(root->store(bits));
    std::istringstream bitsIn(bits.str());
    int iStatus = 0;
    ElementPtr fromBits(cQelElement::restore(bitsIn, &iStatus));
    EXPECT_EQ(iStatus, 0);
    ASSERT_NE(fromBits, nullptr);
    EXPECT_TRUE(fromBits->equal(*root));
    // The comment with the highest number is looked at by name as well. With a number cut to 8
    // bits, 299 would come back as 43 and the wrong key would appear here.
    EXPECT_EQ(static_cast<cComment*>(fromBits->getQelElement('c', 300))->getKey(), "k0");
}

}  // namespace
