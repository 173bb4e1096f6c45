// The usage file of the script commands (docs/script-commands.txt): every
// command's synopsis and description. The guide's command list is made from
// it, and the scenario fuzzer shapes the arguments of its generated lines by
// it: the synopsis gives their number and kinds, the description the options
// and keywords that a "[options]" or a "type" stands for.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orvel::usage {

struct Usage {
  std::string synopsis;  // the arguments after the name, as written
  std::string text;      // the description lines, joined by new lines
  int line = 0;
};

// "# ..." comment lines; an entry is a line beginning with the command name
// and its arguments, then its description lines indented by two spaces.
// Blank lines separate entries. Problems are printed to stderr; false when
// the file cannot be read or an entry is malformed (the rest is still read).
bool ReadUsages(const std::string& path, std::map<std::string, Usage>& usages);

// A synopsis as a tree: a sequence of elements, each a word (with its
// alternatives, "A|B|c"), an optional group ("[...]", itself a choice of
// sequences split by a lone "|") or a repeat mark ("...").
struct Element;
using Sequence = std::vector<Element>;

struct Element {
  enum Kind { kWord, kOptional, kRepeat } kind = kWord;
  std::vector<std::string> choices;  // kWord: the alternatives as written
  std::vector<Sequence> branches;    // kOptional: one of these, or nothing
};

// Parses a synopsis ("map [x [y [options]]]"); never fails: unbalanced
// brackets close at the end.
Sequence ParseSynopsis(const std::string& synopsis);

// What a description offers in backquotes: option phrases ("-DIR N|E|S|W":
// an option and its arguments, parsed as a synopsis) and keyword phrases
// ("DEFID n", "GONE", "==").
struct Vocabulary {
  std::vector<Sequence> options;
  std::vector<Sequence> keywords;
};
Vocabulary DescriptionVocabulary(const std::string& text);

// True for a placeholder word of a synopsis (lower-case letters and digits,
// starting with a letter: "x1", "ttag"), false for a literal ("PC", "-NOT").
bool IsPlaceholder(const std::string& word);

}  // namespace orvel::usage
