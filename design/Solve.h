// The design question and its answer: the part a wanted cut-off needs with the other one given
// (the exact value, the series values around it, a part of two values), the best standard pairs,
// or the part types that keep a tolerance; each row with what the window shows for it and the
// design tools' own figures. Every front end shows these rows; none computes anything of its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "design/Circuit.h"
#include "design/Components.h"
#include "design/ESeries.h"
#include "design/Pair.h"
#include "design/Parts.h"

namespace rcf::design {

// What the pair search prefers: a resistor from rLow to rHigh (a load for an op-amp, small against
// an input's impedance) and a capacitor of at least cLow, which stray capacitance does not swamp.
struct PairRange {
  double rLow = 1e3, rHigh = 1e5;  // ohms
  double cLow = 1e-10;             // farads
};

struct Question {
  double frequency = 0;           // the wanted cut-off, in hertz
  std::optional<Component> r, c;  // at most one: the part given; neither: the pair search
  ESeries rSeries, cSeries;
  Extended tolR = 0, tolC = 0;  // fractions
  bool tolerance = false;       // whether to show the cut-off's range over them
  Loading loading;
  PairRange range;
  std::size_t count = 5;  // pairs listed
  bool loaded = false;    // whether the rows show what the loading makes of them
  // Part types: where set, the series and tolerance above are the type's, and its parts stay
  // inside the type's values.
  std::optional<PartType> rType, cType;
  // Design to a tolerance: every pair of types that keeps the cut-off within this fraction of the
  // target at all four corners of the tolerances.
  std::optional<Extended> within;
  // Whether R may be two values of its series in series or parallel, C two in parallel.
  bool rCombine = false, cCombine = false;
};

// A part built of two standard values, or of one (None: only the row's component).
enum class Join { None, Series, Parallel };
struct Combined {
  Join join = Join::None;
  Component first, second;  // first the larger
};

// A part as the rows show it: its value ("4.7 кОм"), or its two values and the value the window is
// given ("4.7 кОм + 220 Ом = 4.92 кОм"), `parallel` between two in parallel: "∥" for a UTF-8
// reader, "||" for a text bound for Windows-1251, which has no such sign.
std::string PartText(Kind kind, const Component& c, const Combined& parts,
                     std::string_view parallel);

// One row of an answer: a pair as the window computes it and what the design tools add.
struct Row {
  enum class Role { Exact, Below, Above, Combination, Pair };
  Role role = Role::Pair;
  Component r, c;
  Results results;  // what the window shows for the pair
  // The window's cut-off with four significant digits ("1.062 кГц"); empty where it failed.
  std::string frequency4;
  // (f - target) / target of the loaded cut-off when loaded, else of the window's; and as text
  // ("+6.157 %"); HUGE_VAL and empty where the window failed.
  double deviation = 0;
  std::string deviationText;
  double loadedFrequency = 0;  // with the loading, and its four digits
  std::string loadedFrequency4;
  double gain = 1;  // the loading's DC gain, and with four decimals
  std::string gainText;
  double bandLow = 0, bandHigh = 0;  // over the tolerances, and as "943.0 Гц … 1.064 кГц"
  std::string bandText;
  bool preferred = true;  // a pair inside the preferred ranges
  // Where r or c is combined: its parts; r and c then hold the combined value as the window is
  // given it (its one box per part takes the combined value's text).
  Combined rParts, cParts;
  bool electrolytic = false;  // C needs a polar capacitor
  bool failed() const { return results.failed(); }
  // The one cut-off a design's row shows: the loaded one where loaded, else the window's, "-"
  // where the window failed.
  std::string cutoff4(bool loaded) const {
    return loaded ? loadedFrequency4 : failed() ? "-" : frequency4;
  }
};

// A design to a tolerance: a resistor and a capacitor type (none for a part given) and their
// pair with the smallest worst-case deviation; its cut-off's range over the four corners.
struct Design {
  std::optional<PartType> rType, cType;
  Row pair;
  double worstLow = 0, worstHigh = 0;  // hertz
  double worstDeviation = 0;           // the larger of |low / f - 1| and |high / f - 1|
  bool fits = false;                   // within the tolerance asked
};

struct Answer {
  enum class Problem {
    None,
    FrequencyOutOfRange,  // the target lies outside MinF..MaxF
    GivenOutOfRange,      // the given part lies outside its limits
    Unreachable,          // no R gives the target under the loading: see needed and reach
    NeededOutOfRange,     // the part found lies outside its limits: see exact
  };
  Problem problem = Problem::None;
  std::string target4;  // the wanted cut-off with four digits, as the rows show theirs
  // The one-part solve: the part found, the exact value (also when out of range), and for an
  // unreachable target the resistance C must see and what the loading lets it see.
  Kind found = Kind::Resistance;
  Component exact;
  double needed = 0;
  Reach reach;
  // Exact, below and above; or the pairs, best first.
  std::vector<Row> rows;
  bool anyOutside = false;  // some pair lies outside the preferred ranges
  // Designs to a tolerance, ranked by the types' cost, then by the worst-case deviation; where
  // none fits, the one closest to fitting alone.
  std::vector<Design> designs;
  bool searched() const { return rows.empty() || rows.front().role == Row::Role::Pair; }
};

// The question as its part types make it: a part to be found takes its type's series and
// tolerance, and the rows then show the cut-off's range; the part given has no type and is not
// combined.
void ApplyPartTypes(Question& q);

Answer Solve(PairCalculator& calculator, const Question& question);

// The standard values of a series just below and just above x (ohms or farads) in x's decade;
// "above" may be the first value of the next decade. A value a few ulps off a standard value is
// that value, both below and above.
std::pair<Decimal, Decimal> Neighbours(const ESeries& series, Extended x);

// The time constant the window turns into the frequency: of the doubles near the formula turned
// round whose cut-off the window computes as exactly that frequency, the one with the fewest
// digits; the formula turned round where none is.
Extended WindowTauFor(double frequency);

// The exact part for the wanted time constant with the other part given, as the window would be
// given it: the number in the unit it reads best in, through the window's own unit factors, in
// as many digits as the double has.
Component ExactComponent(Kind found, Extended tau, const Component& given);
// The same for a value in ohms or farads (under a loading, where the window's factors do not
// apply).
Component ExactComponent(Kind found, Extended value);

}  // namespace rcf::design
