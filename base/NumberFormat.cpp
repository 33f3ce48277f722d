/*
 * Locale-free number texts built on std::to_chars and std::from_chars. FormatFloat runs a picture
 * through ParsePicture, rounds the magnitude with RoundedDigits, then trims, pads, groups and
 * signs the result. Format scans a printf-style text, takes one argument per conversion in order,
 * and widens each field with Pad. The parsers trim blanks and a leading '+' before from_chars and
 * accept only a fully consumed text.
 */
#include "base/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace velmara {
namespace {

// Digit counts read from a picture. A '0' in the integer part raises minIntegerDigits and a '#'
// there adds nothing. In the fraction a '0' raises both fraction counts while a '#' raises only
// the maximum.
struct Picture {
  int minIntegerDigits = 0;
  int minFractionDigits = 0;
  int maxFractionDigits = 0;
  bool groupThousands = false;
};

// Scans left to right and the first '.' starts the fraction; a second '.' or a ',' after it falls
// into the final throw. Example: "#,##0.0#" gives minIntegerDigits 1, fraction digits 1 to 2 and
// grouping on.
Picture ParsePicture(std::string_view pattern) {
  Picture picture;
  bool inFraction = false;
  for (char c : pattern) {
    if (c == '.' && !inFraction) {
      inFraction = true;
    } else if (c == ',' && !inFraction) {
      picture.groupThousands = true;
    } else if (c == '0') {
      if (inFraction) {
        // A '#' earlier in the fraction leaves the maximum above the minimum, so "0.#0" is
        // rejected here.
        if (picture.maxFractionDigits != picture.minFractionDigits)
          throw std::invalid_argument("FormatFloat(): '0' after '#' in the fraction of " + std::string(pattern));
        ++picture.minFractionDigits;
        ++picture.maxFractionDigits;
      } else {
        ++picture.minIntegerDigits;
      }
    } else if (c == '#') {
      if (inFraction) ++picture.maxFractionDigits;
    } else {
      throw std::invalid_argument("FormatFloat(): unsupported character in pattern " + std::string(pattern));
    }
  }
  return picture;
}

// Exact decimal digits of |value| with `decimals` fraction digits, ties rounded away from zero.
// Returns the digits without a point; the last `decimals` of them are the fraction.
std::string RoundedDigits(double magnitude, int decimals) {
  // Far more digits than a double carries, so the digit after the cut is exact and a tie shows
  // as "5" followed by zeros.
  const int extra = 40;
  char buffer[400];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, decimals + extra);
  // Throws when the fixed text does not fit the 400-byte buffer, as for magnitudes near 1e308 with
  // many decimals.
  if (ec != std::errc()) throw std::invalid_argument("FormatFloat(): value out of range");
  std::string digits;
  for (const char* p = buffer; p != end; ++p)
    if (*p != '.') digits.push_back(*p);
  // The first dropped digit decides, and rounding the magnitude half up sends ties of the signed
  // value away from zero. Example: 2.25 with one decimal yields "225" followed by zeros, and the
  // dropped '5' turns "22" into "23".
  const bool roundUp = digits[digits.size() - extra] >= '5';
  digits.resize(digits.size() - extra);
  // Carries through trailing nines and adds a leading '1' when every digit was a nine. Example:
  // 9.96 with one decimal turns "99" into "100", read back as 10.0.
  if (roundUp) {
    int i = static_cast<int>(digits.size()) - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) ++digits[i];
    else digits.insert(digits.begin(), '1');
  }
  return digits;
}

// Puts a comma before each digit that has a multiple of three digits to its right, so "1234567"
// gives "1,234,567"; an empty text stays empty.
std::string GroupThousands(const std::string& digits) {
  std::string grouped;
  const int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(digits[i]);
  }
  return grouped;
}

// A text already at or over the width comes back unchanged, never cut. Left alignment pads with
// spaces on the right. Zero fill keeps a leading minus in front, so "-5" at width 4 becomes
// "-005".
std::string Pad(std::string text, int width, bool leftAlign, char fill) {
  if (static_cast<int>(text.size()) >= width) return text;
  const std::size_t count = static_cast<std::size_t>(width) - text.size();
  if (leftAlign) return text.append(count, ' ');
  if (fill == '0' && !text.empty() && text[0] == '-') return "-" + std::string(count, '0') + text.substr(1);
  return std::string(count, fill) + text;
}

// Fixed-point text for %f, with printf's lower-case spellings for NaN and the infinities.
std::string FixedText(double value, int precision) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char buffer[400];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
  if (ec != std::errc()) throw std::invalid_argument("Format(): value out of range");
  return std::string(buffer, end);
}

// Strips only spaces and tabs, from both ends.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string FormatFloat(double value, std::string_view pattern) {
  // The pattern is parsed before the NaN and infinity checks, so a bad pattern throws whatever the
  // value.
  const Picture picture = ParsePicture(pattern);
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";

  std::string digits = RoundedDigits(std::fabs(value), picture.maxFractionDigits);
  // digits holds at least maxFractionDigits + 1 characters, so both substrings are in range.
  // Trailing fraction zeros are then dropped down to the pattern's '0' count.
  std::string fraction = digits.substr(digits.size() - picture.maxFractionDigits);
  std::string integer = digits.substr(0, digits.size() - picture.maxFractionDigits);
  while (static_cast<int>(fraction.size()) > picture.minFractionDigits && fraction.back() == '0') fraction.pop_back();

  // Leading zeros are stripped, which leaves an empty integer below one, and then padded back to
  // the '0' count. So 0.5 shows as ".5" with "#.#" and as "0.5" with "0.#".
  const auto firstNonZero = integer.find_first_not_of('0');
  integer = firstNonZero == std::string::npos ? std::string() : integer.substr(firstNonZero);
  if (static_cast<int>(integer.size()) < picture.minIntegerDigits)
    integer.insert(0, picture.minIntegerDigits - integer.size(), '0');
  // Zero is judged after rounding and before grouping, so -0.04 with "0.0" prints "0.0" without a
  // minus.
  const bool isZero = integer.find_first_not_of('0') == std::string::npos &&
                      fraction.find_first_not_of('0') == std::string::npos;
  if (picture.groupThousands) integer = GroupThousands(integer);

  std::string text = (value < 0 && !isZero) ? "-" : "";
  text += integer;
  if (!fraction.empty()) text += "." + fraction;
  if (text.empty() || text == "-") text = "0";  // a pattern without "0" still shows a zero value
  return text;
}

// Builds the output in one pass. Too few arguments throw at the conversion that lacks one, and
// leftover arguments are caught only after the whole text is built.
std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
  std::string out;
  auto next = args.begin();
  auto take = [&]() -> const FormatArg& {
    if (next == args.end()) throw std::invalid_argument("Format(): too few arguments for " + std::string(format));
    return *next++;
  };
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c != '%') {
      out.push_back(c);
      continue;
    }
    // A lone '%' at the very end of the format reaches the incomplete-conversion throw below.
    if (++i < format.size() && format[i] == '%') {
      out.push_back('%');
      continue;
    }
    bool leftAlign = false;
    char fill = ' ';
    // Flags are read before the width, so in "%05d" the '0' is the fill and the width is 5, while
    // "%10d" has width 10.
    for (; i < format.size() && (format[i] == '-' || format[i] == '0'); ++i) {
      if (format[i] == '-') leftAlign = true;
      else fill = '0';
    }
    int width = 0;
    for (; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i) width = width * 10 + (format[i] - '0');
    int precision = -1;
    if (i < format.size() && format[i] == '.') {
      // A '.' without digits, as in "%.f", means precision 0. The precision is read for every
      // conversion but used only by %f.
      precision = 0;
      for (++i; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i)
        precision = precision * 10 + (format[i] - '0');
    }
    if (i >= format.size()) throw std::invalid_argument("Format(): incomplete conversion in " + std::string(format));
    const FormatArg& arg = take();
    std::string field;
    switch (format[i]) {
      case 'd':
      case 'D':
        if (!std::holds_alternative<long long>(arg))
          throw std::invalid_argument("Format(): %d needs an integer in " + std::string(format));
        field = std::to_string(std::get<long long>(arg));
        break;
      case 'f': {
        double v = 0.0;
        // %f also takes an integer argument, converted to double, and uses six decimals when no
        // precision is given.
        if (std::holds_alternative<double>(arg)) v = std::get<double>(arg);
        else if (std::holds_alternative<long long>(arg)) v = static_cast<double>(std::get<long long>(arg));
        else throw std::invalid_argument("Format(): %f needs a number in " + std::string(format));
        field = FixedText(v, precision < 0 ? 6 : precision);
        break;
      }
      case 's':
        if (!std::holds_alternative<std::string_view>(arg))
          throw std::invalid_argument("Format(): %s needs a text in " + std::string(format));
        field = std::string(std::get<std::string_view>(arg));
        // Text fields ignore the '0' flag and always pad with spaces.
        fill = ' ';
        break;
      default:
        throw std::invalid_argument("Format(): unsupported conversion in " + std::string(format));
    }
    out += Pad(std::move(field), width, leftAlign, fill);
  }
  if (next != args.end()) throw std::invalid_argument("Format(): too many arguments for " + std::string(format));
  return out;
}

std::string FloatToText(double value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  // Gives an empty text when to_chars reports an error.
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

std::optional<double> ParseFloat(std::string_view text) {
  text = Trimmed(text);
  // from_chars takes no leading '+', so one is removed here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole trimmed text must be consumed, so "1.5x" and "1 5" give nullopt, as do an empty text
  // and out-of-range values.
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<long long> ParseInteger(std::string_view text) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Accepts decimal digits only: "1.0" and values beyond long long give nullopt.
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// nearbyint follows the current rounding mode; under the default, 2.5 gives 2 and 3.5 gives 4.
long long Round(double value) { return static_cast<long long>(std::nearbyint(value)); }

// Example: -2.7 gives -2.
long long Trunc(double value) { return static_cast<long long>(std::trunc(value)); }

}  // namespace velmara
