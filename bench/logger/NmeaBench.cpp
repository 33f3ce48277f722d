// Sentences a second through the NMEA 0183 parser, beside a plain reference that splits each line
// with a std::stringstream and reads the numbers with std::stod, on the same wheelhouse mix.
// items_per_second is sentences a second.
#include "logger/Nmea0183.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A wheelhouse mix: GPS, gyro, sounder and a satellite list the logger does not use.
const std::vector<std::string>& Mix() {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> out;
        for (const char* body : {
                 "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
                 "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W",
                 "HEHDT,274.07,T",
                 "SDDBT,0213.2,f,0065.0,M,0035.5,F",
                 "GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A",
                 "SDDPT,37.8,1.2,100",
                 "YXMTW,8.4,C",
                 "GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00",
             }) {
            unsigned sum = 0;
            for (const char* c = body; *c; ++c) sum ^= static_cast<unsigned char>(*c);
            char tail[8];
            std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
            out.push_back("$" + std::string(body) + tail);
        }
        return out;
    }();
    return lines;
}

// The way a first attempt reads a sentence: a stream split at the commas, every field a string,
// every number through std::stod.
double ReferenceParse(const std::string& line) {
    const std::size_t star = line.find('*');
    std::istringstream stream(line.substr(1, star - 1));
    std::vector<std::string> fields;
    for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
    double sum = 0;
    for (std::size_t i = 1; i < fields.size(); ++i) {
        try {
            if (!fields[i].empty() && (std::isdigit(static_cast<unsigned char>(fields[i][0])) || fields[i][0] == '-'))
                sum += std::stod(fields[i]);
        } catch (const std::exception&) {
        }
    }
    return sum;
}

void BM_Nmea0183(benchmark::State& state) {
    const auto& lines = Mix();
    for (const std::string& line : lines) {
        const auto outcome = velmara::logger::ParseNmea0183(line).outcome;
        if (outcome != velmara::logger::TNmeaOutcome::Parsed && outcome != velmara::logger::TNmeaOutcome::NotUsed) {
            state.SkipWithError("a sentence of the mix does not parse");
            return;
        }
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmara::logger::ParseNmea0183(lines[i]));
        if (++i == lines.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Nmea0183);

void BM_StringStreamReference(benchmark::State& state) {
    const auto& lines = Mix();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReferenceParse(lines[i]));
        if (++i == lines.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StringStreamReference);

} // namespace
