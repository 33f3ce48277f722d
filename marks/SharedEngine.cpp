/*
 * Prepares a per-user folder that mirrors the installed Firebird through symbolic links, except
 * for its own firebird.conf, and points FIREBIRD at it; a FIREBIRD already set is returned
 * unchanged. TEngineEndedByProgram registers a shutdown callback when made and ends the engine
 * when destroyed.
 */
#include "marks/SharedEngine.h"

#include <ibase.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace velmara {
namespace {

namespace fs = std::filesystem;

constexpr const char* kEngineSettings =
    "# Made by Velmara 3D: the chart and the logging program share the database files.\n"
    "ServerMode = SuperClassic\n";

// The first candidate holding a plugins folder wins; the architecture-specific path is tried first
// when the build defines it.
fs::path InstalledRoot() {
  const fs::path candidates[] = {
#ifdef VELMARA_LIBRARY_ARCHITECTURE
      fs::path("/usr/lib") / VELMARA_LIBRARY_ARCHITECTURE / "firebird/3.0",
#endif
      "/usr/lib/firebird/3.0", "/opt/firebird"};
  std::error_code ec;
  for (const fs::path& root : candidates)
    if (fs::exists(root / "plugins", ec)) return root;
  return {};
}

bool Link(const fs::path& target, const fs::path& link, std::error_code& ec) {
  // A link already pointing at the target is kept; anything else under that name is removed and
  // the link made anew.
  if (fs::is_symlink(link, ec) && fs::read_symlink(link, ec) == target) return true;
  fs::remove(link, ec);
  fs::create_symlink(target, link, ec);
  return !ec;
}

}  // namespace

fs::path ShareEmbeddedDatabases(std::string& error) {
  if (const char* given = std::getenv("FIREBIRD"); given && *given) return given;
  const fs::path installed = InstalledRoot();
  if (installed.empty()) {
    error = "no Firebird installation found";
    return {};
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // The user id in the folder name keeps each user's folder apart.
  const fs::path root = (runtime && *runtime ? fs::path(runtime) : fs::temp_directory_path()) /
                        ("velmara-firebird-" + std::to_string(::getuid()));
  std::error_code ec;
  fs::create_directories(root, ec);
  for (const fs::directory_entry& entry : fs::directory_iterator(installed, ec)) {
    const fs::path name = entry.path().filename();
    if (name == "firebird.conf") continue;
    // The first failing link stops the loop and leaves its error in ec, which the rename and the
    // report below check.
    if (!Link(fs::canonical(entry.path(), ec), root / name, ec)) break;
  }
  // Written whole under another name first: a second program starting at the same moment never
  // reads half a file.
  const fs::path settings = root / "firebird.conf";
  // The process id makes this temporary name differ between programs preparing the same folder at
  // once.
  const fs::path part = root / ("firebird.conf." + std::to_string(::getpid()));
  {
    std::ofstream out(part);
    out << kEngineSettings;
  }
  if (!ec) fs::rename(part, settings, ec);
  if (ec) {
    error = "cannot prepare " + root.string() + ": " + ec.message();
    return {};
  }
  ::setenv("FIREBIRD", root.c_str(), 1);
  return root;
}

namespace {

// Asked before the engine is ended: a shutdown the signal handler of the library starts is refused.
int RefuseSignalShutdown(const int reason, const int, void*) { return reason == fb_shutrsn_signal ? 1 : 0; }

}  // namespace

TEngineEndedByProgram::TEngineEndedByProgram() {
  ISC_STATUS status[20] = {};
  fb_shutdown_callback(status, RefuseSignalShutdown, fb_shut_confirmation, nullptr);
}

// At most 5 s: every connection is closed by now.
TEngineEndedByProgram::~TEngineEndedByProgram() { fb_shutdown(5000, fb_shutrsn_app_stopped); }

}  // namespace velmara
