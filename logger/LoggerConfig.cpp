/*
 * Reads the logger's INI text into a TLoggerConfig. ReadLoggerConfig numbers the lines and feeds
 * each to TConfigReader, which trims it, tracks the current section, writes [Logger] settings
 * straight into the config and collects each source section as a pending entry. Finish must run
 * once after the last line: it parses the pending entries, gives them priorities and sorts them.
 * Each mistake is appended to config.errors as "line N: ..." and reading goes on.
 */
#include "logger/LoggerConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace velmara::logger {
namespace {

// Strips spaces, tabs and carriage returns from both ends, so CRLF files read the same; an
// all-blank text gives an empty view.
std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Accepts only text that strtod consumes whole and that is finite: empty text, trailing junk such
// as "3m", infinities and NaN give nullopt.
std::optional<double> ReadDouble(std::string_view text) {
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<bool> ReadBool(std::string_view text) {
    if (text == "true" || text == "1" || text == "yes" || text == "on") return true;
    if (text == "false" || text == "0" || text == "no" || text == "off") return false;
    return std::nullopt;
}

constexpr int MaxPriority = 1000;

// A source section as read so far; `line` is its header's line, used for the errors Finish reports
// about it.
struct TPendingSource {
    std::string section;
    int line = 0;
    std::string text;
    std::optional<int> priority;
};

class TConfigReader {
public:
    explicit TConfigReader(TLoggerConfig& config) : config_(config) {}

    void Line(int number, std::string_view line) {
        line = Trim(line);
        if (line.empty() || line.front() == ';' || line.front() == '#') return;
        if (line.front() == '[') return Section(number, line);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) return Error(number, "\"" + std::string(line) + "\" is not KEY=VALUE");
        const std::string_view key = Trim(line.substr(0, equals)), value = Trim(line.substr(equals + 1));
        if (section_ == "Logger") return LoggerKey(number, key, value);
        // A key goes to the last source section only while the current section is a source one;
        // before any section or after an unknown one it is an error.
        if (!sources_.empty() && sourceSection_) return SourceKey(number, key, value);
        Error(number, "\"" + std::string(key) + "\" outside a section the logger knows");
    }

    void Finish() {
        // Sections without a priority follow the order of the file, after those that have one.
        int next = 0;
        for (const TPendingSource& source : sources_)
            if (source.priority) next = std::max(next, *source.priority + 1);
        for (const TPendingSource& source : sources_) {
            if (source.text.empty()) {
                Error(source.line, "section [" + source.section + "] has no Source=");
                continue;
            }
            TSourceParse parse = ParseSourceSpec(source.text);
            if (!parse.address) {
                Error(source.line, parse.error);
                continue;
            }
            parse.address->priority = source.priority ? *source.priority : next++;
            config_.sources.push_back(*parse.address);
        }
        std::stable_sort(config_.sources.begin(), config_.sources.end(),
                         [](const TSourceSpec& a, const TSourceSpec& b) { return a.priority < b.priority; });
    }

private:
    void Section(int number, std::string_view line) {
        if (line.back() != ']') return Error(number, "a section name must end with \"]\"");
        section_ = std::string(Trim(line.substr(1, line.size() - 2)));
        // Any name beginning with "Source" opens a new pending source, even a repeated one; a
        // repeated [Logger] just goes on with the same settings.
        sourceSection_ = section_.rfind("Source", 0) == 0;
        if (sourceSection_) sources_.push_back({section_, number, {}, {}});
        else if (section_ != "Logger") Error(number, "unknown section [" + section_ + "]");
    }

    void LoggerKey(int number, std::string_view key, std::string_view value) {
        if (key == "Database") {
            config_.database = std::string(value);
        } else if (key == "Store") {
            if (const std::optional<bool> store = ReadBool(value)) config_.storeSoundings = *store;
            else Error(number, "Store is true or false");
        } else if (double* setting = NumberSetting(key)) {
            const std::optional<double> parsed = ReadDouble(value);
            // Only Timeout and MaxDepth must be above zero; the transducer offsets may be zero or
            // negative. A rejected value leaves the default.
            const bool positive = key == "Timeout" || key == "MaxDepth";
            if (parsed && (!positive || *parsed > 0)) *setting = *parsed;
            else Error(number, std::string(key) + (positive ? " needs a number above 0" : " needs a number"));
        } else {
            Error(number, "\"" + std::string(key) + "\" is not a setting of [Logger]");
        }
    }

    double* NumberSetting(std::string_view key) {
        if (key == "Timeout") return &config_.fusion.timeoutSeconds;
        if (key == "MaxDepth") return &config_.maxDepth;
        if (key == "TransducerDepth") return &config_.fusion.transducerDepth;
        if (key == "TransducerForward") return &config_.fusion.transducerForward;
        if (key == "TransducerStarboard") return &config_.fusion.transducerStarboard;
        return nullptr;
    }

    void SourceKey(int number, std::string_view key, std::string_view value) {
        TPendingSource& source = sources_.back();
        // A repeated Source= or Priority= in one section overwrites the earlier one.
        if (key == "Source") source.text = std::string(value);
        else if (key == "Priority") {
            const std::optional<double> priority = ReadDouble(value);
            // The number must be whole: "2.0" gives 2, while "2.5" or "-1" is an error.
            if (priority && *priority >= 0 && *priority <= MaxPriority && *priority == std::trunc(*priority))
                source.priority = static_cast<int>(*priority);
            else Error(number, "Priority is a whole number from 0 to " + std::to_string(MaxPriority));
        } else Error(number, "\"" + std::string(key) + "\" is not a setting of a source");
    }

    void Error(int number, const std::string& message) {
        config_.errors.push_back("line " + std::to_string(number) + ": " + message);
    }

    TLoggerConfig& config_;
    std::string section_;
    bool sourceSection_ = false;
    std::vector<TPendingSource> sources_;
};

} // namespace

TLoggerConfig ReadLoggerConfig(std::string_view iniText) {
    TLoggerConfig config;
    TConfigReader reader(config);
    int number = 0;
    // Lines are split at LF and numbered from 1; a last line without LF is still read, and a
    // trailing LF adds no empty line.
    while (!iniText.empty()) {
        const std::size_t end = iniText.find('\n');
        reader.Line(++number, iniText.substr(0, end));
        iniText.remove_prefix(end == std::string_view::npos ? iniText.size() : end + 1);
    }
    reader.Finish();
    return config;
}

std::vector<std::string> UseCommandLineSources(TLoggerConfig& config, const std::vector<std::string>& texts) {
    std::vector<std::string> errors;
    // With no command-line sources the file's sources stay as they are.
    if (texts.empty()) return errors;
    config.sources.clear();
    for (const std::string& text : texts) {
        TSourceParse parse = ParseSourceSpec(text);
        if (!parse.address) {
            errors.push_back(parse.error);
            continue;
        }
        // Priorities run 0, 1, 2 over the accepted sources only, so a rejected text leaves no gap;
        // these errors carry no line number.
        parse.address->priority = static_cast<int>(config.sources.size());
        config.sources.push_back(*parse.address);
    }
    return errors;
}

std::string DefaultConfigPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // An empty XDG_CONFIG_HOME counts as unset; without HOME the base falls back to "./.config".
    const std::string base = xdg && *xdg ? xdg : std::string(home ? home : ".") + "/.config";
    return base + "/velmara/velmara-logger.ini";
}

} // namespace velmara::logger
