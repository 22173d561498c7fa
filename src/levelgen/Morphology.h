#pragma once
#include <string>
#include <vector>

#include "levelgen/WordNet.h"

namespace Pelloran {

// WordNet's morphology: the base forms of a word in one part of speech. The word itself when
// WordNet lists it, the forms its exception list gives ("ran" -> "run", "geese" -> "goose"),
// then the forms its detachment rules give that WordNet lists ("boxes" -> "box", "tried" ->
// "try", "bigger" -> "big" through adj.exc, "later" -> "late"). Each form once, in that order.
std::vector<std::string> BaseForms(const WordNet& wordnet, const std::string& word, PartOfSpeech pos);

}  // namespace Pelloran
