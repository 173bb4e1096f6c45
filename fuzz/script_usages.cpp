/*
 * Reads a file of command usages and parses the small bracket notation of their synopses.
 * ReadUsages stores synopsis and description as plain text; parsing is a separate step. Lex cuts a
 * text into lexemes, ParseBranches nests them by bracket, and ParseSynopsis joins the pieces into
 * one sequence. DescriptionVocabulary sends phrases quoted in a description through the same
 * parser. Faults in the file's layout are reported and reading goes on, while unbalanced brackets
 * in a synopsis are accepted in silence.
 */
#include "fuzz/script_usages.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace orvel::usage {

// Adds to the map without emptying it, so names from an earlier call count as duplicates. After a
// false return the map can still hold entries.
bool ReadUsages(const std::string& path, std::map<std::string, Usage>& usages) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return false;
  }
  std::string line;
  std::string current;
  int number = 0;
  bool ok = true;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      // A blank line ends the entry; a comment line does not, so a description may go on after
      // one.
      current.clear();
      continue;
    }
    if (line[0] == '#') continue;
    if (line.rfind("  ", 0) == 0) {
      if (current.empty()) {
        std::fprintf(stderr, "%s:%d: description line outside an entry\n", path.c_str(), number);
        ok = false;
        continue;
      }
      Usage& usage = usages[current];
      if (!usage.text.empty()) usage.text += "\n";
      usage.text += line.substr(2);
      continue;
    }
    const std::string::size_type space = line.find(' ');
    const std::string name = line.substr(0, space);
    if (usages.count(name)) {
      std::fprintf(stderr, "%s:%d: %s has a usage already (line %d)\n", path.c_str(), number, name.c_str(),
                   usages[name].line);
      ok = false;
    }
    Usage& usage = usages[name];
    // The later entry wins. Without this reset its description would be added to the text of the
    // earlier one.
    usage = Usage{};
    usage.synopsis = space == std::string::npos ? "" : line.substr(space + 1);
    usage.line = number;
    current = name;
  }
  return ok;
}

namespace {

enum class Token { kWord, kOpen, kClose, kBar, kRepeat };

struct Lexeme {
  Token token;
  std::string word;
};

// Words split at blanks; brackets and "..." peeled off their ends, a lone
// "|" between sequences. "[!]" before a word is kept in the word as "!?".
std::vector<Lexeme> Lex(const std::string& text) {
  std::vector<Lexeme> out;
  std::istringstream in(text);
  std::string chunk;
  while (in >> chunk) {
    // Must come before the peeling, which would take the bracket of a leading "[!]" for an opening
    // one.
    for (std::string::size_type at; (at = chunk.find("[!]")) != std::string::npos;) chunk.replace(at, 3, "!?");
    if (chunk == "|") {
      out.push_back({Token::kBar, ""});
      continue;
    }
    std::size_t begin = 0;
    while (begin < chunk.size() && chunk[begin] == '[') {
      out.push_back({Token::kOpen, ""});
      ++begin;
    }
    std::size_t end = chunk.size();
    int closes = 0;
    while (end > begin && chunk[end - 1] == ']') {
      ++closes;
      --end;
    }
    std::string word = chunk.substr(begin, end - begin);
    bool repeat = false;
    if (word.size() >= 3 && word.compare(word.size() - 3, 3, "...") == 0) {
      repeat = true;
      word.resize(word.size() - 3);
    }
    // The closes go out last so that the repeat stays in the bracket with its word: "[n...]" gives
    // open, word n, repeat, close.
    if (!word.empty()) out.push_back({Token::kWord, word});
    if (repeat) out.push_back({Token::kRepeat, ""});
    for (int i = 0; i < closes; ++i) out.push_back({Token::kClose, ""});
  }
  return out;
}

std::vector<std::string> SplitChoices(const std::string& word) {
  std::vector<std::string> out;
  std::string::size_type start = 0;
  for (;;) {
    const std::string::size_type bar = word.find('|', start);
    out.push_back(word.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return out;
}

// Reads sequences split by lone bars up to a closing bracket or the end.
std::vector<Sequence> ParseBranches(const std::vector<Lexeme>& lexemes, std::size_t& at) {
  // There is at least one branch, perhaps empty, so ParseSynopsis may read branches[0].
  std::vector<Sequence> branches(1);
  while (at < lexemes.size()) {
    const Lexeme& l = lexemes[at++];
    switch (l.token) {
      case Token::kClose:
        return branches;
      case Token::kBar:
        branches.emplace_back();
        break;
      case Token::kRepeat:
        branches.back().push_back({Element::kRepeat, {}, {}});
        break;
      case Token::kWord:
        branches.back().push_back({Element::kWord, SplitChoices(l.word), {}});
        break;
      case Token::kOpen: {
        // The nested call shares at and returns with it just behind the matching close, or at the
        // end if there is none. "A [B | C...] D" becomes three elements: the word A, an optional
        // with the branches B and C with its repeat, and the word D.
        Element optional{Element::kOptional, {}, ParseBranches(lexemes, at)};
        branches.back().push_back(std::move(optional));
        break;
      }
    }
  }
  return branches;
}

}  // namespace

Sequence ParseSynopsis(const std::string& synopsis) {
  const std::vector<Lexeme> lexemes = Lex(synopsis);
  std::size_t at = 0;
  std::vector<Sequence> top;
  Sequence all;
  // Closing brackets without an opening one are dropped: read on.
  while (at < lexemes.size()) {
    // Each pass uses up at least one lexeme, so the loop ends. "A B" adds two elements; "A | B"
    // adds a single optional with two branches.
    std::vector<Sequence> branches = ParseBranches(lexemes, at);
    // A lone bar at the top level is a choice of whole sequences.
    if (branches.size() > 1) {
      all.push_back({Element::kOptional, {}, std::move(branches)});
    } else {
      for (Element& e : branches[0]) all.push_back(std::move(e));
    }
  }
  return all;
}

bool IsPlaceholder(const std::string& word) {
  // "n1" passes; "FLAG", "1" and "a|b" do not. The casts are needed because islower is undefined
  // for a negative char.
  if (word.empty() || !std::islower(static_cast<unsigned char>(word[0]))) return false;
  for (char c : word)
    if (!std::islower(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

Vocabulary DescriptionVocabulary(const std::string& text) {
  Vocabulary out;
  std::string::size_type at = 0;
  for (;;) {
    const std::string::size_type open = text.find('`', at);
    if (open == std::string::npos) break;
    const std::string::size_type close = text.find('`', open + 1);
    if (close == std::string::npos) break;
    std::string phrase = text.substr(open + 1, close - open - 1);
    at = close + 1;
    for (char& c : phrase)
      if (c == '\n') c = ' ';
    if (phrase.empty() || phrase.find('"') != std::string::npos) continue;
    const unsigned char first = static_cast<unsigned char>(phrase[0]);
    // An option needs a capital after the dash, so "-5" ends up in neither list.
    if (phrase[0] == '-' && phrase.size() > 1 && std::isupper(static_cast<unsigned char>(phrase[1]))) {
      out.options.push_back(ParseSynopsis(phrase));
    } else if (std::isupper(first) || first == '!' || first == '=' || first == '<' || first == '>') {
      // Only phrases that look like arguments: a command name followed by
      // its arguments (an example line) is not a keyword of this command.
      Sequence words = ParseSynopsis(phrase);
      // The limit counts top-level elements, with a whole bracket or a repeat as one: "ADD n m"
      // has three and is kept, "ADD n = 1" has four and is dropped.
      if (words.size() <= 3) out.keywords.push_back(std::move(words));
    }
  }
  return out;
}

}  // namespace orvel::usage
