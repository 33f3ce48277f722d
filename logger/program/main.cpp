// velmara-logger: reads the boat's instruments and feeds the chart.
//   velmara-logger [--config FILE] [--source SOURCE]... [--database PATH] [--no-store] [--replace]
// Without --source the sources come from the configuration file. Ends on SIGINT or SIGTERM,
// storing what is pending and removing its blocks.
#include <QCoreApplication>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

#include "logger/LoggerConfig.h"
#include "logger/program/ExitDeadline.h"
#include "logger/program/Logger.h"
#include "logger/program/SoundingWriter.h"
#include "marks/DatabaseSettings.h"
#include "marks/SharedEngine.h"

using namespace velmara::logger;

namespace {

constexpr const char* Usage =
    "usage: velmara-logger [--config FILE] [--source SOURCE]... [--database PATH] [--no-store] [--replace]\n"
    "  SOURCE: nmea:DEVICE[:BAUD]  tcp:HOST:PORT  udp:PORT  gpsd:HOST[:PORT]  signalk:HOST[:PORT]\n"
    "  --database  the database of the soundings (the chart's own by default)\n"
    "  --no-store  keep no soundings\n"
    "  --replace  remove blocks a logger that was killed left behind\n";

// Carries signals into the event loop: the handler only writes a byte, and the notifier on the
// read end quits the application.
int signalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char byte = 1;
    // The result is ignored: a handler has no way to act on a failure.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

void Log(const std::string& message) { std::cerr << "logger: " << message << std::endl; }

// A file path for the embedded engine, or a server's connect string.
velmara::TDatabaseSettings DatabaseSettingsFor(const std::string& database) {
    // A name the server check accepts keeps the default server settings with only the database
    // replaced; anything else opens as an embedded database file.
    if (velmara::NamesServer(database)) {
        velmara::TDatabaseSettings settings = velmara::DefaultDatabaseSettings();
        settings.Database = database;
        return settings;
    }
    return velmara::EmbeddedDatabaseSettings(database);
}

struct TArguments {
    std::string configPath = DefaultConfigPath();
    bool configGiven = false;
    std::vector<std::string> sources;
    bool replace = false;
    bool noStore = false;
    std::string database;
};

// Starts at 1 to skip the program name. An option needing a value that comes last, or any unknown
// argument, fails the whole parse, and the usage is printed.
bool ReadArguments(const QStringList& args, TArguments& out) {
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--config" && hasValue) {
            out.configPath = args[++i].toStdString();
            out.configGiven = true;
        } else if (arg == "--source" && hasValue) {
            out.sources.push_back(args[++i].toStdString());
        } else if (arg == "--database" && hasValue) {
            out.database = args[++i].toStdString();
        } else if (arg == "--no-store") {
            out.noStore = true;
        } else if (arg == "--replace") {
            out.replace = true;
        } else {
            return false;
        }
    }
    return true;
}

// ok comes back false for an unreadable --config file, a bad command-line source or no sources at
// all; errors in the file itself are only logged. A default path that cannot be read is taken as
// empty text, so defaults and --source decide.
TLoggerConfig LoadConfig(const TArguments& arguments, bool& ok) {
    std::ifstream file(arguments.configPath);
    ok = true;
    if (!file && arguments.configGiven) {
        Log("cannot read " + arguments.configPath);
        ok = false;
    }
    std::stringstream text;
    text << file.rdbuf();
    TLoggerConfig config = ReadLoggerConfig(file ? text.str() : std::string());
    // --database and --no-store override the file.
    if (!arguments.database.empty()) config.database = arguments.database;
    if (arguments.noStore) config.storeSoundings = false;
    for (const std::string& error : config.errors) Log(arguments.configPath + ", " + error);
    for (const std::string& error : UseCommandLineSources(config, arguments.sources)) {
        Log(error);
        ok = false;
    }
    if (config.sources.empty()) {
        Log("no sources: give --source or write them in " + arguments.configPath);
        ok = false;
    }
    return config;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TArguments arguments;
    if (!ReadArguments(app.arguments(), arguments)) {
        std::cerr << Usage;
        // Status 2 marks a wrong command line or configuration; 1 below marks a failure to set up.
        return 2;
    }
    bool ok = false;
    const TLoggerConfig config = LoadConfig(arguments, ok);
    if (!ok) return 2;

    // Before the signal handlers and the first connection, ended after the last is closed.
    const velmara::TEngineEndedByProgram engine;
    // Created before the handlers go in, so the handler always writes to an open descriptor.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return 1;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // The byte is never read: one wake-up is enough to quit.
    QSocketNotifier signalNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });

    try {
        // Throws std::system_error, caught below, when a block cannot be created.
        TLoggerBlocks blocks(arguments.replace);
        std::unique_ptr<TSoundingWriter> writer;
        // The callback checks writer each time: the logger exists before the writer does, and the
        // writer is reset while the logger still lives.
        TLogger logger(config, blocks, Log, [&writer](const TSounding& sounding) {
            if (writer) writer->Add(sounding);
        });
        if (config.storeSoundings) {
            std::string error;
            // An empty result is only logged; storing goes on with an unshared engine.
            if (velmara::ShareEmbeddedDatabases(error).empty()) Log("the database engine runs unshared: " + error);
            const velmara::TDatabaseSettings settings =
                config.database.empty() ? velmara::StoredDatabaseSettings() : DatabaseSettingsFor(config.database);
            Log("storing soundings in " + settings.Database);
            writer = std::make_unique<TSoundingWriter>(
                settings, [&logger](int source) { return logger.fusion().SourceName(source); }, Log);
        }
        logger.Start();
        for (const std::unique_ptr<TSource>& source : logger.sources())
            Log("listening to " + source->address().text + " (priority " + std::to_string(source->address().priority) + ")");
        const int result = app.exec();
        // The timer no longer fires once the loop has ended, so this flush writes what is pending;
        // on failure the destructor's flush tries once more.
        if (writer && !writer->Flush()) Log("the last soundings could not be stored");
        {
            // Everything is committed now: closing the connection may take a moment, not for ever.
            const TExitDeadline deadline(std::chrono::seconds(5), [result] {
                Log("the database engine did not close in 5 s; everything is stored: ending without it");
                // Only the writer's destruction is covered; past 5 s the process ends at once with
                // the loop's result, skipping every destructor still pending.
                std::_Exit(result);
            });
            // Flushes again and destroys the store; this is the step that may hang.
            writer.reset();
        }
        Log("ending");
        return result;
    } catch (const std::system_error& error) {
        // A file-exists error points at --replace, which removes blocks a killed logger left
        // behind.
        Log(std::string("cannot create the shared blocks: ") + error.what() +
            (error.code() == std::errc::file_exists ? " (another logger running? --replace takes over)" : ""));
        return 1;
    }
}
