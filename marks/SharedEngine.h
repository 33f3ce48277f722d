#pragma once
// The chart and the logging program open the same database file, each through the embedded
// engine in its own process. Firebird's default engine mode takes a file for one process alone;
// in SuperClassic mode processes share a file through a common lock table. Each of our programs
// calls ShareEmbeddedDatabases() at start, before its first connection: it points the client
// library (environment variable FIREBIRD) at a folder of ours that holds a firebird.conf with
// that mode and links to everything else of the installed Firebird. A FIREBIRD set by the user
// is left alone.
#include <filesystem>
#include <string>

namespace velmara {

// The root folder the client library uses from now on; empty (with `error`) when no Firebird
// installation was found or the folder could not be made: the engine then runs in its own mode.
std::filesystem::path ShareEmbeddedDatabases(std::string& error);

}  // namespace velmara

namespace velmara {

// The client library ends the database engine by itself when the process gets SIGINT or SIGTERM,
// from a thread of its own, while the program may still be storing its last data: the two race
// (a hang or a crash at exit). A program that handles those signals itself holds one of these
// from before its first connection until after its last: the library's own signal handling is
// refused, and the engine is ended here, in order, once every connection is closed.
class TEngineEndedByProgram {
public:
  TEngineEndedByProgram();
  ~TEngineEndedByProgram();
  TEngineEndedByProgram(const TEngineEndedByProgram&) = delete;
  TEngineEndedByProgram& operator=(const TEngineEndedByProgram&) = delete;
};

}  // namespace velmara
