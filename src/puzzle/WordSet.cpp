/*
 * Emits the single WordHash instantiation that the header's extern template declaration expects.
 */
#include "puzzle/WordSet.h"

namespace Pelloran {

template class BasicWordSet<WordHash>;

}  // namespace Pelloran
