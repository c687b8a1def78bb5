// Bounds on what a stored object may ask of the readers, in one place.
#ifndef QEL_VALUES_QELLIMITS_H
#define QEL_VALUES_QELLIMITS_H

namespace qel {
namespace limits {

// Domains nest (vectors of vectors, rational sub-domains, references to
// types with domains inside); every level costs the readers a stack frame,
// while real objects nest a handful of levels.
constexpr unsigned int uiMaxDomainNesting = 64;

// Entries that the input does not hold (skipped by a "number", fields of no
// bits, inflated bytes, variables made from a count) would let a small file
// ask for any memory, item after item: one whole read (cReadBudget) may spend
// on them this many bytes per input byte plus the base; a reader called alone
// has the base.
constexpr unsigned long long ulReadBudgetPerInputByte = 16;
constexpr unsigned long long ulReadBudgetBase = 32ULL << 20;

// The integers of a subarea are listed only up to this many; the area
// element walks larger ranges by their bounds.
constexpr unsigned long long ulMaxAreaValues = 1ULL << 16;

// A dimension record may give its directions fields of 0 bits, so its count
// alone would append entries for free; positions never have this many.
constexpr unsigned int uiMaxDimensions = 1024;

// The optional part of a root inflates from a small block to any size; its
// stored and plain blocks are read only up to this many bytes.
constexpr unsigned long long ulMaxOptionalPartBytes = 64ULL << 20;

// Elements nest (lists in lists, limbs over limbs, roots in roots); the
// readers and every walk of a tree take stack frames per level, while real
// objects nest a few dozen levels. The master root is level 1.
constexpr unsigned int uiMaxElementNesting = 1000;

// Tags of an XML text nest deeper than its elements (a sub-root lies in
// "sub_roots" and "sub_root", a position in "point" and "vector"), and the
// XML library parses them recursively; any object within the element bound
// stays within this bound.
constexpr unsigned int uiMaxXmlNesting = 4 * uiMaxElementNesting;

// No element of an XML object has more than three attributes (the wrapper's
// namespace and schema location, an integer domain's factor and bounds),
// while the XML library checks each new attribute of an element against all
// before it: texts with elements of more are refused before they are parsed.
constexpr unsigned int uiMaxXmlAttributes = 64;

// Under-functions and conditions nest (a compressed node costs a few bits,
// so a small file can chain millions); readers refuse deeper trees and every
// walk of a tree stops at this many levels.
constexpr unsigned int uiMaxExpressionNesting = uiMaxElementNesting;

// A root's input variables are made before their values are read, and a
// value may take no bits at all; objects have a few of them.
constexpr unsigned long long ulMaxInputVariables = 1ULL << 16;

// A set or matrix element read from the compressed form makes its variables,
// and its value vectors without entries, without reading a bit for them;
// objects have a few of them. Besides this bound per element they spend the
// budget of the read.
constexpr unsigned long long ulMaxUnreadDefinitions = 1ULL << 16;

// A plain position list keeps a copy of every evaluated point, and a few
// bytes of an object make billions of points: it holds at most this many
// values (each vector and each of its entries counts one; some 32 bytes a
// value, about 550 MB), room for the points of a 1024 x 1024 picture with
// colour and transparency.
constexpr unsigned long long ulMaxPositionListValues = 1ULL << 24;

}  // namespace limits
}  // namespace qel

#endif
