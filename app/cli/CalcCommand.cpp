// calc and batch: the calculator's three results for given inputs, computed by the window's own
// scheme on the headless window system.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ios>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "app/cli/Calculator.h"
#include "app/cli/Commands.h"
#include "app/cli/Report.h"
#include "design/Circuit.h"
#include "design/Digits.h"
#include "design/Format.h"
#include "design/Reader.h"
#include "design/Response.h"
#include "design/Solve.h"
#include "platform/Cp1251.h"
#include "runtime/NumberText.h"

namespace rcf::cli {

namespace {

constexpr std::string_view CalcHelp =
    "Prints the three results the calculator window shows for resistance R and capacitance C,\n"
    "one per line: the time to 63 % (tau, s), the time to 95 % (3 tau, s) and the -3 dB cut-off\n"
    "frequency f = 1 / (2 * 3.14 * R * C) (Hz, three decimals, leading blanks kept), which reads\n"
    "0.05 % above 1 / (2 pi R C).\n\n"
    "Values: a number as the window's edit boxes read it ('.' is the decimal point, an exponent\n"
    "may follow: 4.7e3; a negative value is a value, not an option) and a unit of the window's\n"
    "lists: Ом кОм МОм (or ohm kohm megohm), мкФ нФ пФ (or uf nf pf); or engineering notation\n"
    "with or without a blank before the unit: 4k7, R47, 4.7k, 4.7 kΩ, 100n, n47, 10 µF, 2u2.\n"
    "The window is given what a user would type and pick for that value (4k7: 4.7 and кОм).\n"
    "A value needs its unit or a prefix; a resistor's lone 'm' is refused: milli or mega?\n\n"
    "Options:\n"
    "  --tol-r P             the resistor's tolerance in percent (0 to 50): a fourth line\n"
    "  --tol-c P             gives the cut-off's range over the tolerances' corners\n"
    "  --filter FILTER       low (default): R in series, the output across C; high: C in\n"
    "                        series, the output across R. Both have the same tau and the\n"
    "                        window's cut-off; the loading and the readouts differ\n"
    "  --source R [RUNIT]    the driving source's resistance Rs, in series with the input, and\n"
    "  --load R [RUNIT]      a load resistance RL across the output (each from 0.001 Ом to\n"
    "                        1000 МОм; the source may be 0): a line with the loaded cut-off\n"
    "                        1 / (2 * 3.14 * C * Rt) and the gain where C no longer counts,\n"
    "                        with Rt the resistance C sees (a || b = a b / (a + b)):\n"
    "                          low   Rt = (Rs + R) || RL   DC gain RL / (Rs + R + RL)\n"
    "                          high  Rt = Rs + R || RL     pass-band gain (R || RL) / Rt\n"
    "                        the band is then the loaded one\n"
    "  --at FREQ             the physical response at FREQ (50, 50 Hz, 1k, 2.5 кГц), loaded\n"
    "                        when a loading is given, with tau = C * Rt and w = 2 pi FREQ:\n"
    "                        the gain in dB of g / (1 + j w tau) (low) or g j w tau /\n"
    "                        (1 + j w tau) (high), g the gain above, the phase in degrees\n"
    "                        and the group delay tau / (1 + (w tau)^2) in seconds\n"
    "  --at-time T           the capacitor's charge 1 - exp(-T / tau) in % at T (1m, 10 ms,\n"
    "                        4.7 мкс; a bare number is seconds)\n"
    "  --to P                the time the charge takes to reach P % (0 to under 100):\n"
    "                        tau * ln(100 / (100 - P)); 99 % is 4.6 tau. The readouts use\n"
    "                        the machine's logarithm, arctangent and exponential and are\n"
    "                        shown to 0.01 dB, 0.01 degrees, 0.01 % and 4 significant\n"
    "                        digits, which every machine prints alike\n"
    "  --json                print one JSON object instead (rcfilter-cli.schema.json):\n"
    "                        \"r\" and \"c\" ({\"text\", \"unit\", \"value\" in ohms or farads}),\n"
    "                        \"tau\", \"tau3\" and \"frequency\" ({\"text\" as the window shows "
    "it,\n"
    "                        \"value\"}, or null where the window shows its error box),\n"
    "                        \"error\" (null or {\"kind\", \"message\"}), and \"band\",\n"
    "                        \"loaded\", \"at\" ({\"frequency\", \"gain_db\", \"phase_deg\",\n"
    "                        \"group_delay\"}), \"at_time\" ({\"time\", \"charge\"}) and \"to\"\n"
    "                        ({\"charge\", \"time\"}), charges as fractions, when asked for\n"
    "  --                    end of the options\n"
    "  -h, --help            show this help\n\n"
    "Exit status: 0 success; 1 a result could not be computed (a sentence saying why and the\n"
    "window's error box text go to standard error, and the result's line is empty); 2 bad\n"
    "input: an argument is not valid UTF-8, or a value has no unit, is not a number, is out of\n"
    "range or is ambiguous; 64 wrong usage; 74 an input or output error (standard output could\n"
    "not be written).\n";

constexpr std::string_view BatchHelp =
    "Reads lines 'R [RUNIT] C [CUNIT]' (values as calc takes them) from standard input and\n"
    "writes, for each, one line with the three results separated by tabs, through one running\n"
    "calculator. A line that cannot be read (not valid UTF-8, longer than 65536 bytes, not two\n"
    "to four fields, a value with no unit, not a number, out of range or ambiguous) gives a line\n"
    "starting with 'error: line N: ' that says why; the following lines go on. Blank lines are\n"
    "skipped.\n\n"
    "Options:\n"
    "  --json      print a JSON array instead, one object per line of input that is not blank,\n"
    "              one object a line: \"line\" (its number), the fields of 'calc --json', or\n"
    "              for a line that could not be read only \"error\" ({\"kind\": \"input\",\n"
    "              \"message\"}); a failed read ends the array with {\"line\", \"error\":\n"
    "              {\"kind\": \"io\", \"message\"}}\n"
    "  -h, --help  show this help\n\n"
    "Exit status: 0 every line computed; 1 some result could not be computed; 2 some line\n"
    "could not be read; 64 wrong usage; 74 an input or output error: standard input could not\n"
    "be read, or standard output could not be written (batch stops at the first failed write).\n";

constexpr OptionRule JsonOption[] = {{"--json", 0, ""}};

// Lines longer than this are refused unread, so that no input makes batch hold more.
constexpr std::size_t LineCap = 65536;

Json PairJson(const Inputs& in, const Results& r) {
  Json j = {{"r", ComponentJson(Kind::Resistance, in.r())},
            {"c", ComponentJson(Kind::Capacitance, in.c())}};
  j.update(ResultsJson(r));
  return j;
}

std::string Fixed3(Extended x) { return RealToFixed(StoreDouble(x), 0, 3); }

// A result text (Windows-1251) as UTF-8 after what is there; the window's numbers are ASCII and
// need no conversion.
void AppendUtf8(std::string& out, std::string_view cp1251) {
  for (const char c : cp1251) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      out += ToUtf8(cp1251);
      return;
    }
  }
  out += cp1251;
}

// A word after FREQ or T is its unit when a one read with it is a frequency or a time.
bool TakesFrequencyUnit(std::string_view arg) {
  const std::string_view words[] = {"1", arg};
  return std::holds_alternative<double>(design::ReadFrequency(words));
}
bool TakesTimeUnit(std::string_view arg) {
  const std::string_view words[] = {"1", arg};
  return std::holds_alternative<double>(design::ReadTime(words));
}

// The tool's own sentence before the window's error box: why the window could not compute.
std::string WhyNoResult(const Results& r) {
  if (r.tau.empty()) {
    return "the time constant R * C is beyond the numbers the window computes with.";
  }
  if (r.tauValue == 0) return "a zero time constant (R * C = 0) has no cut-off frequency.";
  return "the cut-off frequency 1 / (2 * 3.14 * R * C) is beyond the numbers the window "
         "computes with.";
}

std::string Reason(int error) {
  return error != 0 ? std::string(": ") + std::strerror(error) : std::string();
}

// The blank-separated fields of a line, without copying: at most `limit`, and how many there
// were in all.
std::size_t SplitFields(std::string_view line, std::string_view* fields, std::size_t limit) {
  const auto blank = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
  };
  std::size_t count = 0;
  for (std::size_t i = 0; i < line.size();) {
    while (i < line.size() && blank(line[i])) ++i;
    if (i == line.size()) break;
    const std::size_t start = i;
    while (i < line.size() && !blank(line[i])) ++i;
    if (count < limit) fields[count] = line.substr(start, i - start);
    ++count;
  }
  return count;
}

// Lines of a stream, read in blocks without a stream per line; a line longer than LineCap is
// reported as such and skipped without being kept. A failed read throws what the stream's buffer
// threw (std::system_error from the tool's own input).
class LineSplitter {
 public:
  explicit LineSplitter(std::streambuf& in) : in_(in), buffer_(2 * LineCap) {}

  // The next line without its newline, and whether it was too long; false at the end.
  bool next(std::string_view& line, bool& tooLong) {
    tooLong = false;
    for (;;) {
      const char* start = buffer_.data() + begin_;
      if (const void* nl = std::memchr(start, '\n', end_ - begin_)) {
        const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(nl) - start);
        line = std::string_view(start, length);
        begin_ += length + 1;
        tooLong = skipping_ || length > LineCap;
        skipping_ = false;
        return true;
      }
      if (end_ - begin_ > LineCap) {  // no newline in reach: drop what is held of the line
        skipping_ = true;
        begin_ = end_ = 0;
      }
      if (ended_) {
        if (end_ == begin_ && !skipping_) return false;
        line = std::string_view(start, end_ - begin_);
        tooLong = skipping_;
        begin_ = end_;
        skipping_ = false;
        return true;
      }
      if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
      }
      const std::streamsize got =
          in_.sgetn(buffer_.data() + end_, static_cast<std::streamsize>(buffer_.size() - end_));
      if (got <= 0) {
        ended_ = true;
      } else {
        end_ += static_cast<std::size_t>(got);
      }
    }
  }

 private:
  std::streambuf& in_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0, end_ = 0;
  bool skipping_ = false, ended_ = false;
};

}  // namespace

int RunCalc(std::span<const std::string_view> args, Io io) {
  const Command& self = CommandNamed("calc");
  static constexpr OptionRule Options[] = {{"--json", 0, ""},
                                           {"--tol-r", 1, "a percentage"},
                                           {"--tol-c", 1, "a percentage"},
                                           {"--source", 1, "R", &TakesResistanceUnit},
                                           {"--load", 1, "R", &TakesResistanceUnit},
                                           {"--filter", 1, "low or high"},
                                           {"--at", 1, "FREQ", &TakesFrequencyUnit},
                                           {"--at-time", 1, "T", &TakesTimeUnit},
                                           {"--to", 1, "a percentage"}};
  ParsedArgs parsed;
  if (const auto code = ParseOptions(self, CalcHelp, Options, args, parsed, io)) return *code;
  const std::vector<std::string_view>& operands = parsed.operands;
  if (operands.size() < 2 || operands.size() > 4) {
    return UsageError(self, "expected R [RUNIT] C [CUNIT]", io);
  }

  Inputs in;
  if (const std::string problem = ReadInputs(operands, in); !problem.empty()) {
    return Fail(io, "input", problem, ExitFailed);
  }
  Tolerances tolerances;
  if (const auto problem = ReadTolerances(parsed, tolerances)) {
    return Fail(io, "input", *problem, ExitFailed);
  }
  const bool tolerance = tolerances.given;
  design::FilterKind filter = design::FilterKind::LowPass;
  if (const auto problem = ReadFilter(parsed, filter)) return UsageError(self, *problem, io);
  std::optional<double> atFrequency, atTime, toCharge;
  if (parsed.has("--at")) {
    auto f = design::ReadFrequency(parsed.values("--at"));
    if (auto* e = std::get_if<design::ValueError>(&f)) {
      return Fail(io, "input", "--at: " + e->message, ExitFailed);
    }
    if (!(std::get<double>(f) > 0)) {
      return Fail(io, "input", "--at: the frequency must be above 0 Гц", ExitFailed);
    }
    atFrequency = std::get<double>(f);
  }
  if (parsed.has("--at-time")) {
    auto t = design::ReadTime(parsed.values("--at-time"));
    if (auto* e = std::get_if<design::ValueError>(&t)) {
      return Fail(io, "input", "--at-time: " + e->message, ExitFailed);
    }
    atTime = std::get<double>(t);
  }
  if (parsed.has("--to")) {
    toCharge = design::ReadCharge(parsed.values("--to")[0]);
    if (!toCharge) {
      return Fail(
          io, "input",
          "--to: not a percentage from 0 to under 100: '" + Echo(parsed.values("--to")[0]) + "'",
          ExitFailed);
    }
  }
  design::Loading loading;
  loading.filter = filter;
  const bool loaded = parsed.has("--source") || parsed.has("--load");
  if (const auto problem = ReadLoading(parsed, loading)) {
    return Fail(io, "input", *problem, ExitFailed);
  }

  Calculator calculator;
  const Results r = calculator.Compute(in);
  if (r.failed()) io.err << ProgramName << ": " << WhyNoResult(r) << '\n';
  io.err << ErrorsText(r);
  const Extended rv = in.resistanceValue, cv = in.capacitanceValue;
  // The band and the loading make sense for a filter that the window can compute.
  const bool extras = !r.failed() && rv > 0 && cv > 0;
  // Values the window computes with may still put the loaded filter beyond the doubles.
  const auto beyond = [&](std::string_view what) {
    return Fail(
        io, "input",
        std::string(what) + " is beyond the numbers the tool computes with for these values",
        ExitFailed);
  };
  design::Band band{};
  double cutoff = 0, gain = 1;
  if (extras && loaded) {
    try {
      cutoff = StoreDouble(design::Cutoff(rv, cv, loading));
      gain = StoreDouble(design::DcGain(rv, loading));
    } catch (const FloatFailure&) {
      return beyond("the loaded cut-off frequency");
    }
    if (!(cutoff > 0)) return beyond("the loaded cut-off frequency");
  }
  if (extras && tolerance) {
    try {
      band = design::ToleranceBand(rv, cv, tolerances.r, tolerances.c, loading);
      StoreDouble(band.low);
      StoreDouble(band.high);
    } catch (const FloatFailure&) {
      return beyond("the cut-off's band");
    }
  }
  // The readouts, rounded as they are shown.
  design::Readout at;
  double charge = 0, timeTo = 0;
  if (extras) {
    try {
      const Extended tau = design::LoadedTau(rv, cv, loading);
      if (atFrequency) {
        at = design::ResponseAt(tau, design::DcGain(rv, loading), loading.filter, *atFrequency);
        at.gainDb = design::RoundedDecimals(at.gainDb, 2);
        at.phaseDeg = design::RoundedDecimals(at.phaseDeg, 2);
        at.groupDelay = design::RoundedSignificant(at.groupDelay, 4);
      }
      if (atTime) charge = design::RoundedDecimals(design::ChargeAt(tau, *atTime), 4);
      if (toCharge) timeTo = design::RoundedSignificant(design::TimeToCharge(tau, *toCharge), 4);
    } catch (const FloatFailure&) {
      return beyond("the response");
    }
  }
  const char* passGain =
      loading.filter == design::FilterKind::HighPass ? "pass-band gain" : "DC gain";
  if (io.json) {
    Json j = PairJson(in, r);
    if (tolerance) j["band"] = extras ? BandJson(band) : Json(nullptr);
    if (loaded) j["loaded"] = extras ? LoadingJson(cutoff, gain) : Json(nullptr);
    if (atFrequency) {
      j["at"] = extras ? Json{{"frequency", *atFrequency},
                              {"gain_db", at.gainDb},
                              {"phase_deg", at.phaseDeg},
                              {"group_delay", at.groupDelay}}
                       : Json(nullptr);
    }
    if (atTime) {
      j["at_time"] = extras ? Json{{"time", *atTime}, {"charge", charge}} : Json(nullptr);
    }
    if (toCharge) j["to"] = extras ? Json{{"charge", *toCharge}, {"time", timeTo}} : Json(nullptr);
    io.out << j.dump(2) << '\n';
  } else {
    io.out << ToUtf8(r.tau) << '\n' << ToUtf8(r.tau3) << '\n' << ToUtf8(r.frequency) << '\n';
    if (tolerance && extras) {
      io.out << (loaded ? "loaded, over the tolerances: " : "over the tolerances: ")
             << Fixed3(band.low) << " … " << Fixed3(band.high) << " Гц\n";
    }
    if (loaded && extras) {
      io.out << "loaded: " << Fixed3(cutoff) << " Гц, " << passGain << ' '
             << design::FixedText(gain, 4) << '\n';
    }
    if (atFrequency && extras) {
      io.out << "at " << design::Engineering(*atFrequency, "Гц") << ": "
             << design::ReadoutText(at.gainDb, 2) << " dB, " << design::ReadoutText(at.phaseDeg, 2)
             << "°, group delay " << design::Engineering(at.groupDelay, "с") << '\n';
    }
    if (atTime && extras) {
      io.out << "at " << design::Engineering(*atTime, "с") << ": charge "
             << design::ReadoutText(charge * 100, 2) << " %\n";
    }
    if (toCharge && extras) {
      io.out << "to " << design::ReadoutText(*toCharge * 100, 2)
             << " %: " << design::Engineering(timeTo, "с") << '\n';
    }
  }
  return r.failed() ? ExitNoResult : ExitOk;
}

int RunBatch(std::span<const std::string_view> args, Io io) {
  const Command& self = CommandNamed("batch");
  ParsedArgs parsed;
  if (const auto code = ParseOptions(self, BatchHelp, JsonOption, args, parsed, io)) return *code;
  if (!parsed.operands.empty()) {
    return UsageError(self, "batch reads its input from standard input", io);
  }
  const bool json = parsed.has("--json");

  Calculator calculator;
  int status = ExitOk;
  bool first = true;
  // In JSON each element is written as soon as its line is done, so a long input streams.
  const auto emit = [&](const Json& element) {
    io.out << (first ? "[\n" : ",\n") << element.dump();
    first = false;
  };
  const auto close = [&] {
    if (json) io.out << (first ? "[]\n" : "\n]\n");
  };
  LineSplitter lines(*io.in.rdbuf());
  std::string row;  // one output line, its room kept from line to line
  std::string_view line;
  bool tooLong = false;
  for (int number = 1;; ++number) {
    try {
      if (!lines.next(line, tooLong)) break;
    } catch (const std::exception& e) {
      const auto* system = dynamic_cast<const std::system_error*>(&e);
      const std::string message =
          "cannot read standard input" +
          (system ? ": " + system->code().message() : std::string(": ") + e.what());
      if (json) emit({{"line", number}, {"error", FailureJson("io", message)}});
      close();
      io.err << ProgramName << ": " << message << '\n';
      return ExitIo;
    }
    std::string problem;
    std::string_view fields[4];
    std::size_t count = 0;
    if (tooLong) {
      problem = "longer than " + std::to_string(LineCap) + " bytes";
    } else if (const auto at = FirstInvalidUtf8(line)) {
      problem = "not valid UTF-8 text (byte " + std::to_string(*at + 1) + ")";
    } else {
      count = SplitFields(line, fields, 4);
      if (count == 0) continue;
      if (count > 4 || count < 2) {
        problem = "expected R [RUNIT] C [CUNIT], got " + std::to_string(count) + " field" +
                  (count == 1 ? "" : "s");
      }
    }
    Inputs in;
    if (problem.empty()) problem = ReadInputs(std::span(fields, count), in);
    errno = 0;
    if (!problem.empty()) {
      if (json) {
        emit({{"line", number}, {"error", FailureJson("input", problem)}});
      } else {
        io.out << "error: line " << number << ": " << problem << '\n';
      }
      status = ExitFailed;
    } else {
      const Results r = calculator.Compute(in);
      if (r.failed()) {
        io.err << ProgramName << ": line " << number << ":\n" << ErrorsText(r);
        if (status == ExitOk) status = ExitNoResult;
      }
      if (json) {
        Json element = {{"line", number}};
        element.update(PairJson(in, r));
        emit(element);
      } else {
        row.clear();
        for (const std::string* text : {&r.tau, &r.tau3, &r.frequency}) {
          AppendUtf8(row, *text);
          row += text == &r.frequency ? '\n' : '\t';
        }
        io.out.write(row.data(), static_cast<std::streamsize>(row.size()));
      }
    }
    if (!io.out) {
      // The reader is gone or the disk is full: nothing after this line can reach it.
      io.err << ProgramName << ": cannot write standard output" << Reason(errno) << '\n';
      return ExitIo;
    }
  }
  close();
  return status;
}

}  // namespace rcf::cli
