/*
 * Parses, checks and formats the number typed into a scientific input field, following the
 * object's Settings. Commit passes the text through Read, which validates it by hand and converts
 * it, and then through Apply. Apply sorts the entry into not a number, out of bounds or accepted,
 * picks a replacement according to the reaction settings, stores it, formats it back with Text and
 * fires the callbacks. Integer and float values are held in separate slots chosen by SciType.
 * SetSciIntegerValue and SetSciFloatValue switch SciType for one pass and then restore it.
 */
#include "controls/logic/SciValidation.h"

#include "base/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace velmara {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Only spaces and tabs are cut; an empty or all-blank text gives an empty view.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Counts the digits from `at` on.
std::size_t SkipDigits(std::string_view text, std::size_t at) {
  while (at < text.size() && IsDigit(text[at])) ++at;
  // Returns the position just past the run of digits, or `at` itself when no digit is there: "12a"
  // from 0 gives 2.
  return at;
}

// The significant digits of |value| in exponent form: "12346" and 7 for 1.23456e7 at 5 digits.
struct Scientific {
  std::string mantissa;  // "1.2346"
  int exponent = 0;
};

// to_chars writes |value| with significantDigits−1 decimals, at least one digit in all, and the
// text is split at 'e': 1.23456e7 at 5 digits gives "1.2346e+07", so "1.2346" and 7. The sign is
// dropped, and callers add it.
Scientific ToScientific(double value, int significantDigits) {
  char buffer[64];
  const int decimals = std::max(significantDigits, 1) - 1;
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, decimals);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const auto e = text.find('e');
  return {std::string(text.substr(0, e)), std::atoi(std::string(text.substr(e + 1)).c_str())};
}

// The power of ten of a well-formed float text's leading digit, plus one (12.5 → 2, 0.05 → -1).
int DecimalOrder(std::string_view number) {
  const auto e = number.find_first_of("eE");
  const std::string_view mantissa = number.substr(0, e);
  // An exponent too long for long long counts as huge; every exponent is capped at INT_MAX/2
  // before its sign is applied, so the sum below cannot overflow.
  long long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view digits = number.substr(e + 1);
    const bool negative = !digits.empty() && digits[0] == '-';
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.remove_prefix(1);
    if (std::from_chars(digits.data(), digits.data() + digits.size(), exponent).ec != std::errc())
      exponent = std::numeric_limits<int>::max();
    exponent = std::min<long long>(exponent, std::numeric_limits<int>::max() / 2);
    if (negative) exponent = -exponent;
  }
  const auto point = std::min(mantissa.find('.'), mantissa.size());
  const auto lead = mantissa.find_first_of("123456789");
  // A mantissa with no nonzero digit is zero and gets a very negative order, which the caller
  // reads as too small.
  if (lead == std::string_view::npos) return std::numeric_limits<int>::min() / 2;
  // The point defaults to the mantissa's end: "12.5" has lead 0 and point 2, giving 2; "0.05" has
  // lead 3 and point 1, giving −(3−1−1) = −1.
  const long long order = lead < point ? static_cast<long long>(point - lead) : -static_cast<long long>(lead - point - 1);
  return static_cast<int>(std::clamp<long long>(order + exponent, std::numeric_limits<int>::min() / 2,
                                                 std::numeric_limits<int>::max() / 2));
}

// Text that does not parse leaves 0.0.
double FromChars(const std::string& text) {
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

// The whole trimmed text is checked before conversion, so trailing characters leave `number` empty
// instead of a prefix being read. `digits` counts the integer part's digits after its leading
// zeros: "-00120.5" gives 3.
TSciValidation::Entry TSciValidation::Read(std::string_view text) const {
  std::string number(Trimmed(text));
  // With point and comma equal, "1,5" reads as 1.5; otherwise a comma stops the scan and the entry
  // has no number.
  if (Settings.SciFloatPointType == TSciFloatPointType::iasdptPointAndCommaAreEqual)
    std::replace(number.begin(), number.end(), ',', '.');

  std::size_t at = 0;
  if (at < number.size() && (number[at] == '+' || number[at] == '-')) ++at;
  const std::size_t integerStart = at;
  at = SkipDigits(number, at);
  Entry entry;
  const std::string_view integer = std::string_view(number).substr(integerStart, at - integerStart);
  const auto significant = integer.find_first_not_of('0');
  entry.digits = significant == std::string_view::npos ? 0 : static_cast<int>(integer.size() - significant);
  const bool integerDigits = !integer.empty();

  if (Settings.SciType == TSciType::iastInteger) {
    // Integer mode takes only a sign and digits: "12.0" and "+" have no number.
    if (!integerDigits || at != number.size()) return entry;
    long long value = 0;
    // from_chars does not take a leading '+', so it is stepped over; a '-' is left for from_chars
    // to read.
    const char* first = number.data() + (number[0] == '+' ? 1 : 0);
    const auto result = std::from_chars(first, number.data() + number.size(), value);
    // An integer too long for long long saturates to the limit of its sign.
    if (result.ec == std::errc::result_out_of_range)
      value = number[0] == '-' ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    entry.number = static_cast<double>(value);
    return entry;
  }

  bool mantissaDigits = integerDigits;
  if (at < number.size() && number[at] == '.') {
    const std::size_t decimals = SkipDigits(number, at + 1);
    // A mantissa needs a digit on one side of the point at least: ".5" and "5." pass, "." alone
    // does not.
    mantissaDigits = mantissaDigits || decimals > at + 1;
    at = decimals;
  }
  if (!mantissaDigits) return entry;
  if (at < number.size() && (number[at] == 'e' || number[at] == 'E')) {
    std::size_t exponent = at + 1;
    if (exponent < number.size() && (number[exponent] == '+' || number[exponent] == '-')) ++exponent;
    const std::size_t end = SkipDigits(number, exponent);
    // An 'e' needs at least one digit after its optional sign: "1e" and "1e+" are not numbers.
    if (end == exponent) return entry;
    at = end;
  }
  if (at != number.size()) return entry;

  double value = 0.0;
  const char* first = number.data() + (number[0] == '+' ? 1 : 0);
  const auto result = std::from_chars(first, number.data() + number.size(), value);
  // For example, "-1e400" has order 401 and becomes −HUGE_VAL, while "1e-400" has order −399 and
  // becomes 0.0.
  if (result.ec == std::errc::result_out_of_range) {
    // Beyond a double: too large a magnitude is out of any bounds, too small one is zero.
    value = DecimalOrder(number) > 0 ? std::copysign(HUGE_VAL, number[0] == '-' ? -1.0 : 1.0) : 0.0;
  }
  entry.number = value;
  return entry;
}

std::optional<double> TSciValidation::ParseNumber(std::string_view text) const { return Read(text).number; }

bool TSciValidation::InBounds(const Entry& entry) const {
  // entry.number must be set; Apply calls this only after checking it.
  const double v = *entry.number;
  if (Settings.SciType == TSciType::iastInteger) {
    // A positive digit limit also counts significant digits only, so "00042" has 2.
    if (Settings.SciNIntegerAllDigits > 0 && entry.digits > Settings.SciNIntegerAllDigits) return false;
    return v >= Settings.SciIntMin && v <= Settings.SciIntMax;
  }
  return v >= Settings.SciFloatMin && v <= Settings.SciFloatMax;
}

double TSciValidation::NearestBound(double number) const {
  if (Settings.SciType == TSciType::iastInteger) {
    // With bounds 0…1000 and a digit limit of 2, 900 lies inside the range but is 900 from the low
    // bound and 100 from the high one, so it becomes 1000.
    const double low = Settings.SciIntMin, high = Settings.SciIntMax;
    if (number < low) return low;
    if (number > high) return high;
    // Too many digits inside the range goes to the bound nearer the entry.
    return number - low <= high - number ? low : high;
  }
  // Apply calls this only for entries that InBounds rejected, so a float that is not below the
  // minimum goes to the maximum.
  return number < Settings.SciFloatMin ? Settings.SciFloatMin : Settings.SciFloatMax;
}

double TSciValidation::DefaultValue() const {
  return Settings.SciType == TSciType::iastInteger ? Settings.SciIntDefault : Settings.SciFloatDefault;
}

double TSciValidation::HeldValue() const {
  return Settings.SciType == TSciType::iastInteger ? intValue_ : floatValue_;
}

// Integer mode truncates toward zero through the int cast; the return compares the held value
// before and after, so entering the same value again reports no change.
bool TSciValidation::Store(double number) {
  const double before = HeldValue();
  if (Settings.SciType == TSciType::iastInteger)
    intValue_ = static_cast<int>(number);
  else
    floatValue_ = number;
  return HeldValue() != before;
}

// The error callbacks fire before the reaction is chosen. With no accepted value (UserMustcorrect,
// or a not-number reaction other than SetDefault), the typed text comes back with MustCorrect set
// and nothing is stored. OnNumberChange fires only when Store reports a change.
TSciCommit TSciValidation::Apply(const Entry& entry, std::string_view typed) {
  TSciCommit commit;
  std::optional<double> accepted;
  if (!entry.number) {
    commit.Outcome = TSciOutcome::NotNumber;
    commit.Error = Settings.SciNotNumberString;
    if (OnNotNumber) OnNotNumber();
    if (Settings.SciReactNotNumber == TSciReactNotNumber::iasrovnnSetDefault) accepted = DefaultValue();
  } else if (!InBounds(entry)) {
    commit.Outcome = TSciOutcome::OutOfBounds;
    commit.Error = Settings.SciOutBoundsString;
    if (OnOutOfBounds) OnOutOfBounds();
    switch (Settings.SciReactOutBounds) {
      case TSciReactOutBounds::iasrovoommSetDefault: accepted = DefaultValue(); break;
      case TSciReactOutBounds::iasrovoommSetNearestBound: accepted = NearestBound(*entry.number); break;
      case TSciReactOutBounds::iasrovoommUserMustcorrect: break;
    }
  } else {
    accepted = entry.number;
  }

  if (!accepted) {
    commit.MustCorrect = true;
    commit.Text = std::string(typed);
    return commit;
  }
  commit.Changed = Store(*accepted);
  commit.Text = Text();
  if (commit.Changed && OnNumberChange) OnNumberChange();
  return commit;
}

TSciCommit TSciValidation::Commit(std::string_view text) { return Apply(Read(text), text); }

// The int is formatted and read back, so digit counting and the integer bounds apply as for typed
// text. The value lands in the integer slot, and when the current type is float the returned text
// is the float slot's text instead.
TSciCommit TSciValidation::SetSciIntegerValue(int value) {
  const TSciType type = Settings.SciType;
  Settings.SciType = TSciType::iastInteger;
  const std::string text = FormatInteger(value);
  TSciCommit commit = Apply(Read(text), text);
  Settings.SciType = type;
  if (type != TSciType::iastInteger) commit.Text = Text();
  return commit;
}

TSciCommit TSciValidation::SetSciFloatValue(double value) {
  const TSciType type = Settings.SciType;
  Settings.SciType = TSciType::iastFloat;
  // The entry is built directly, so the value is not rounded by formatting; the formatted text is
  // returned only when MustCorrect is set.
  Entry entry;
  entry.number = value;
  TSciCommit commit = Apply(entry, FormatFloat(value));
  Settings.SciType = type;
  if (type != TSciType::iastFloat) commit.Text = Text();
  return commit;
}

std::string TSciValidation::Text() const {
  return Settings.SciType == TSciType::iastInteger ? FormatInteger(intValue_) : FormatFloat(floatValue_);
}

std::string TSciValidation::FormatInteger(long long value) const {
  // The value is negated in unsigned arithmetic, so LLONG_MIN still gets a magnitude. It is padded
  // with zeros to at least one digit: −7 at 3 digits gives "-007".
  const auto magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  std::string digits = std::to_string(magnitude);
  const auto width = static_cast<std::size_t>(std::max(Settings.SciNIntegerPrecitionDigits, 1));
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return (value < 0 ? "-" : "") + digits;
}

std::string TSciValidation::FormatFloat(double value) const {
  const double magnitude = std::fabs(value);
  if (value == 0.0 || (magnitude >= Settings.SciFloatFixedMin && magnitude <= Settings.SciFloatFixedMax)) {
    const Scientific rounded = ToScientific(value, Settings.SciNFixedAllDigits);
    // 12345.678 at 6 significant digits rounds to 1.23457 with exponent 4, which is below 6, so
    // 12345.7 is shown fixed; at 4 digits the exponent is not below 4, so scientific form is used.
    if (value == 0.0 || rounded.exponent < std::max(Settings.SciNFixedAllDigits, 1)) {
      double fixed = FromChars(rounded.mantissa + "e" + std::to_string(rounded.exponent));
      if (value < 0) fixed = -fixed;
      std::string pattern = "0";
      if (Settings.SciNFixedPrecitionDigits > 0)
        pattern += "." + std::string(static_cast<std::size_t>(Settings.SciNFixedPrecitionDigits), '0');
      return velmara::FormatFloat(fixed, pattern);
    }
  }
  const Scientific s = ToScientific(value, Settings.SciNFloatAllDigits);
  std::string exponent = std::to_string(std::abs(s.exponent));
  const auto width = static_cast<std::size_t>(std::max(Settings.SciNFloatPrecitionDigits, 1));
  if (exponent.size() < width) exponent.insert(0, width - exponent.size(), '0');
  // −0.000123 at 3 significant digits with an exponent width of 2 gives "-1.23E-04".
  return (value < 0 ? "-" : "") + s.mantissa + "E" + (s.exponent < 0 ? "-" : "+") + exponent;
}

}  // namespace velmara
