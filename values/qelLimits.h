// Bounds on what a stored object may ask of the readers, in one place.
#ifndef QEL_VALUES_QELLIMITS_H
#define QEL_VALUES_QELLIMITS_H

namespace qel {
namespace limits {

// Domains nest (vectors of vectors, rational sub-domains, references to
// types with domains inside); every level costs the readers a stack frame,
// while real objects nest a handful of levels.
constexpr unsigned int uiMaxDomainNesting = 64;

}  // namespace limits
}  // namespace qel

#endif
