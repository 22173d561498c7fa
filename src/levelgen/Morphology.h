#pragma once
#include <string>
#include <vector>

#include "levelgen/WordNet.h"

namespace Pelloran {

// WordNet's morphology: the base forms of a word in one part of speech. The word itself when
// WordNet lists it, the forms its exception list gives ("ran" -> "run", "geese" -> "goose"),
// then the forms its detachment rules give that WordNet lists ("boxes" -> "box", "tried" ->
// "try", "later" -> "late"), each once, in that order. A rule's form is offered only where it
// is a plausible inflection: English spelling makes the word from it ("sites" is no form of
// "sit"), WordNet writes it in lower case somewhere ("its" is no plural of "IT"), a verb of its
// own is no other verb's inflection ("bed", "seed") and a word of its own in any part of speech
// is no comparison ("owner", "outer").
std::vector<std::string> BaseForms(const WordNet& wordnet, const std::string& word, PartOfSpeech pos);

}  // namespace Pelloran
