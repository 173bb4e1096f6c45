/*
 * Rewrites a fixed table of data file texts, putting some of their numbers at or past the limits
 * of their kind. A seed is drawn on first for whether it changes numbers at all, then for each
 * file; Fill walks a chosen text once and asks Boundary for the replacements. The draws of a call
 * come from one Rng in a fixed order, so the order of files, lines and slots is part of what a
 * seed means. The plain copies go through the same Fill without an Rng, so both readings of the
 * slot marks agree.
 */
#include "fuzz/scenario_numbers.h"

#include "fuzz/scenario_gen.h"

namespace orvel::scenario {
namespace {

// The data files with their numbers as slots: "{k:v}" is a number of kind k
// whose own value is v (b a byte, w a word, s a signed 16-bit value, i an
// int); a line that starts with "? " is left out unless the seed takes it.
// Keep in step with fuzz/scenario/DATA1 (the test reads both).
struct Template {
  const char* file;
  // Fill takes every opening brace for a slot, so a brace can't stand for itself in here. The text
  // starts right after the opening parenthesis, which keeps an empty line from coming before the
  // first one.
  const char* text;
};
const Template kTemplates[] = {
    {"scenario1.dat", R"(QUILLBARROW977 DATA V1
# Rules of the fuzzer's data set. Every script slot of the data set holds a
# script the fuzzer writes for each seed (script<n>.dat, script-*.dat).
STARTMAP: 1
VERBOSITY: 3
CHEAT: 1
# A retreating creature walks off the map (the kill script runs for it).
AIRETREATTYPE: 1
FINDENEMYDIST: 3
RANGEDATTACK: 1
# Quest flag 20 wins the game (script-win.dat runs): scripts set it seldom.
WIN: FLAG 20
? CCSAVEMOD: {s:0}
? PCATTRIBMOD: {s:0}
? CCWEIGHTMULT: {w:0}
? FOOD: {w:0}
? NOFOODDAMAGE: {b:0}
? OFFER: {b:100}
? VERBOSITY: {b:1}
? GROUPRETREAT: {b:25}
? RETREATCHECKDELAY: {b:255}
? RETREATCHECKXP: {w:0}
? RETREATCHECKBASEXP: {w:0}
? RETREATCHECKDISTINC: {s:-1}
? ZOOMENEMIES: {b:1}
? LIGHTRATE: {b:1} {b:1}
? POISONRATE: {b:1} {b:1}
? AINOWANDERFREQ: {b:4}
? ITEMTERRAINCAP: {w:0}
? WINDCALM: {b:20}
? CCPOINTS: {w:0}
)"},
    {"objdefs.dat", R"(QUILLBARROW977 DATA V1
# Creatures: C: id "name" tile kind movement behaviour hp ac ab count
# sides bonus xp treasure. Each carries one of the scripts the fuzzer fills.
CLIST: 8
# Next to the start: its bite puts the hero to sleep (effect 5), its death
# runs script 10.
C: 1 "Rat" 1 0 LAND HOSTILE {w:30} {s:5} {s:5} 1 3 {s:0} {i:5} 1
KILLSCRIPT: 10
AREFFECT: 5
LOOK: "A grey rat."
# By the east edge: it flees off the map, which runs script 11.
C: 2 "Coward" 1 0 LAND RETREAT {w:6} {s:5} {s:0} 1 2 0 {i:5} 0
KILLSCRIPT: 11
C: 3 "Hermit" 1 0 LAND STATIC 10 5 0 1 2 0 5 0
# Its hits run the power script 12 on the hero, its power script 14.
C: 4 "Witch" 1 0 LAND HOSTILE {w:30} {s:5} {s:3} 1 3 {s:0} {i:10} 0
AREFFECT: 7
EPOWER: 6
KILLSCRIPT: 10
# Standing on it runs script 25.
C: 5 "Snake" 1 0 LAND INACTIVE 2 5 0 1 1 0 1 0
MOVEEFFECT
REFID: 25
# The cellar's guard: a fight with it moves to the arena with its group.
C: 6 "Guard" 1 0 LAND HOSTILE {w:20} {s:5} {s:2} 1 4 0 {i:10} 0
EGROUP: 1
KILLSCRIPT: 28
END
NLIST: 2
N: 1 "Hermit" STATIC 0 "Hm."
CCONV: 18
END
# Places: L: id "name" tile kind type trigger.
LLIST: 4
L: 1 "Cellar door" 7 NORMAL ENTER 0
L: 2 "Trapdoor" 7 NORMAL NORMAL 1
L: 3 "Way up" 7 NORMAL EXIT 0
END
VLIST: 1
V: 1 "Raft" 3 1 WATER 1.0 0
HP: {w:10}
? CARGOCAP: {i:0}
END
# Items: I: id "name" tile kind weight.
ILIST: 8
I: 1 "Coin" 7 CURRENCY {i:0}
? MAX: {i:0}
# Used (script 15) or got (script 16).
I: 2 "Potion" 7 SCRIPT 0
ISCRIPT: 15
GSCRIPT: 16
? CHARGES: {w:0}
? MAX: {i:0}
I: 3 "Sword" 7 WEAPON {i:1}
WEAPON: {s:5} 1 6 {s:2} 1 0
? NDMULT: {b:100}
I: 4 "Chest" 7 CONTAINER 0
TREASURE: 1
? CAPACITY: {i:0}
I: 5 "Stone" 7 TOOL {i:0}
LOOK: "A carved stone."
I: 6 "Bow" 7 WEAPON {i:1}
WEAPON: {s:2} 1 4 {s:0} 4 0
I: 7 "Spark scroll" 7 SPELL 0
SPELL: SCRIPT 30 0 0 0 0
? SPM: {s:0} {w:0} {w:0}
? CHARGES: {w:0}
END
)"},
    {"pc.dat", R"(QUILLBARROW977 DATA V1

!GENERAL
BDEF: 1 LAND
DEF: 1 LAND
POS: 1 1 1 1

!CHARACTER
NAME: Fuzzer
TYPE: 1 0 0
LVLXP: {i:1} {i:0}
ATTRIB: {s:12} {s:12} {s:12} {s:12} {s:12} {s:12}
BCSTATS: {s:10} {s:8} 1 3 {s:0}
CSTATS: {s:10} {s:8} 1 3 {s:0}
SAVES: {s:2} {s:2} {s:2}
HP: {s:200} {w:200}
SP: {w:10} {w:10}
? INVWEIGHT: {i:0} {i:0}
? MORALE: {s:0} 1 {s:0}
SPELLS: 1 1
# The hero's hits run the power script 13 on what they hit.
AREFFECT: 8
EQUIPMENT: 3 0 0

!INVENTORY
INV: 10; 1 1 {i:20} ; 2 2 {i:2} ; 3 3 1 ; 4 6 1 ; 5 7 {i:2}
)"},
    {"map1.dat", R"(QUILLBARROW977 DATA V1
# The field. Start at (1, 1) facing east.
SAVE: 1
STARTSCRIPT: 1
EXITSCRIPT: 2
TURNSCRIPT: 3
TRIGGERLIST: 1
ENCTABLE: 1
RANGEDATTACK: 1
DOWNMAP: 2
CLIST: 8
C: 1 1 2 1
C: 2 2 6 1
C: 3 3 1 3 ; {s:10} 1 STATIC
? CREDIT: {w:0}
? AIDIST: {w:0}
C: 4 4 5 4
? DELAY: {b:0}
C: 5 5 4 2
END
# The cellar door north-east of the start (its use runs script 23), a
# trapdoor that the hero falls through when stepping on it.
LLIST: 4
L: 1 1 2 0 ; "<NULL>" 2 1 2 255
SCRIPT: 23
L: 2 2 6 5 ; "<NULL>" 2 4 3 255
END
VLIST: 2
V: 1 1 6 3 10
END
# A potion south of the start, coins, a chest, and the stone (look script
# 17) on a bow (6) on a heap of coins (5), which its script may take away.
ILIST: 8
I: 1 2 1 2 ; {i:2} {w:0}
I: 3 1 0 1 ; {i:5} 0
I: 4 4 0 2 ; 1 0
I: 5 1 2 2 ; {i:3} 0
I: 6 6 2 2 ; 1 0
I: 7 5 2 2 ; 1 0
LOOKSCRIPT
IREFID: 17
END
)"},
    {"stores.dat", R"(QUILLBARROW977 DATA V1
LIST: 1
STORE: 1 2 1.0
? USECREDIT: {b:1}
? SELL: {b:50}
PROMPT: 1 1 1
E: ITEM 2 {i:3} {i:1} "Potion" "Bought."
E: FLAG 20 {i:1000} 1 "Crown" "You win."
)"},
    {"treasureex.dat", R"(QUILLBARROW977 DATA V1
LIST: 1
TABLE: 1 2
A: 1 {i:3}
E: {s:50} 2 {b:1} {b:1} {i:0}
END
)"},
    {"classes.dat", R"(LIST: 1
C: 1 Wanderer 0 {i:100}
? LEVELTYPE: {b:1}
? LCSTATS: {s:0} {s:0} {s:0} {s:0} {s:0} {s:0}
? BSAVES: {s:0} {s:0} {s:0}
BCSTATS: 10 0 0 1 4 0
CASTERTYPE: 1
SPELLS: 1 1
STSPELLS: 1 1
SPATTRIB: 1
? SPMOD: {b:0} {b:0}
)"},
    {"cspells.dat", R"(QUILLBARROW977 DATA V1
# Casting runs script-spell-1.dat.
LIST: 1
SPELL: 1 "Spark"
SP: {b:1}
REFID: 1
BVALUE: 3
)"},
    {"effects.dat", R"(# Effects of the fuzzer's data set; each power runs a script the fuzzer
# fills, or holds the hero in a nested sleep.
LIST: 8
DEF: 1 USE
MESSAGE: "Water bubbles up."
SCRIPT: 24
DEF: 2 UD
REFID: 2
DEF: 3 POWER
POWER: SCRIPT "Thorns"
PSCRIPT: 29
DEF: 4 POWER
POWER: POISON "Venom"
DAMAGE: 1 2 {s:0}
DURATION: {w:6}
DEF: 5 POWER
POWER: SLEEP "Drowse"
SAVE: {b:60}
DURATION: 3
DEF: 6 POWER
POWER: SCRIPT "Hex"
PSCRIPT: 14
CHANCE: 50
RANGE: 5
DEF: 7 POWER
POWER: SCRIPT "Curse"
PSCRIPT: 12
DEF: 8 POWER
POWER: SCRIPT "Smite"
PSCRIPT: 13
)"},
    {"enctab1.dat", R"(# The field's encounters: a script (22), a rat, a trigger (3) placed on a
# free cell.
ENCTABLE: {w:4} 3 {b:60} 2
ENC: 2 SCRIPT 22
ENC: 1 CREATURE 1
ENC: 1 TRIGGER 3
TCAP: LAND
)"},
};

// Values at and past the limits of each kind.
std::string Boundary(Rng& rng, char kind) {
  // The values are text so that ones the kind can't hold can be written too: 256 and -1 for a
  // byte, 65536 and -1 for a word, -32769, 32768 and 65535 for a signed word.
  static const std::vector<std::string> kByte = {"0", "1", "127", "128", "254", "255", "256", "-1"};
  static const std::vector<std::string> kWord = {"0", "1", "32767", "32768", "65534", "65535", "65536", "-1"};
  static const std::vector<std::string> kShort = {"-32769", "-32768", "-5", "-1", "0", "32767", "32768", "65535"};
  // 1000000000 and 2000000000 each fit a signed 32-bit int, but their sum passes 2147483647; the
  // last two entries are too big by themselves.
  static const std::vector<std::string> kInt = {"-2147483648", "-1", "0", "1000000", "1000000000", "2000000000",
                                                "2147483647", "2147483648", "4294967295"};
  switch (kind) {
    case 'b': return rng.Pick(kByte);
    case 'w': return rng.Pick(kWord);
    case 's': return rng.Pick(kShort);
    // Any letter other than b, w and s lands here, so a mistyped kind in a template becomes an int
    // without a report.
    default: return rng.Pick(kInt);
  }
}

// The template written out: with a generator, each slot at a boundary now
// and then and each optional line taken now and then; without, as it is.
std::string Fill(const char* text, Rng* rng) {
  // "? FOOD: {w:0}" leaves nothing behind when it is not taken; when taken it becomes "FOOD: 0",
  // or "FOOD: 65536" if the slot draws that boundary.
  std::string out;
  bool lineStart = true, skipping = false;
  for (const char* p = text; *p; ++p) {
    if (lineStart && p[0] == '?' && p[1] == ' ') {
      // Without a generator every optional line is dropped; with one, about 30 in 100 stay. The
      // step below passes the question mark and the loop's own step the blank, so a taken line
      // keeps neither.
      skipping = !rng || !rng->Chance(30);
      ++p;
      lineStart = false;
      continue;
    }
    lineStart = *p == '\n';
    if (*p == '{') {
      const char kind = p[1];
      const char* value = p + 3;
      const char* end = value;
      while (*end && *end != '}') ++end;
      // Skipping is tested first, so the slots of a dropped line use up no draws. Each slot draws
      // for itself, so one line can mix its own values with boundaries.
      if (!skipping) out += rng && rng->Chance(35) ? Boundary(*rng, kind) : std::string(value, end);
      // The loop's step then passes the closing brace. If that brace is missing, end is at the
      // terminating zero, and going back by one makes the loop land on it instead of running
      // beyond the text.
      p = *end ? end : end - 1;
      continue;
    }
    if (!skipping) out += *p;
    // Reset only after the newline was handled: a dropped line loses its newline too and leaves no
    // blank line.
    if (lineStart) skipping = false;
  }
  return out;
}

}  // namespace

// Only appends, without looking for a name that files already holds. About 60 seeds in 100 add
// nothing.
void AddNumberFiles(std::uint64_t seed, std::vector<std::pair<std::string, std::string>>& files) {
  Rng rng(seed ^ 0x4E554D424552535Full);
  // Most seeds play the data set as it is: their scripts' work is the rest.
  // (Nothing here multiplies the turns a run plays: the sleep's duration
  // and the encounters' frequency and number stay as they are.)
  if (!rng.Chance(40)) return;
  // Each file is drawn separately, so about four of the ten are written, and now and then none. A
  // slot on a plain line draws a boundary in about 0.4 * 0.4 * 0.35 = 5.6 percent of the seeds.
  for (const Template& t : kTemplates)
    if (rng.Chance(40)) files.emplace_back(t.file, Fill(t.text, &rng));
}

// Nothing is drawn here, so the result is the same on every call, in the order of the table.
std::vector<std::pair<std::string, std::string>> NumberTemplatesAsTheyAre() {
  std::vector<std::pair<std::string, std::string>> out;
  for (const Template& t : kTemplates) out.emplace_back(t.file, Fill(t.text, nullptr));
  return out;
}

}  // namespace orvel::scenario
