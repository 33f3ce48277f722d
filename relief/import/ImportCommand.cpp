/*
 * Runs the import command. Parse turns the arguments into a TCommand; RunImport then loads the
 * catalogue and either prints every entry or inspects each file in turn. Good entries are printed
 * and put into the loaded catalogue, which is saved once after the loop and only when at least one
 * file was registered. Failed files only add a message and raise the exit code.
 */
#include "relief/import/ImportCommand.h"

#include <optional>
#include <ostream>

#include "relief/ReliefCatalogue.h"
#include "relief/ReliefImport.h"

namespace velmara {
namespace {

constexpr const char* kUsage =
    "usage: velmara-import [--heights-up | --depths-down] [--catalogue PATH] FILE...\n"
    "       velmara-import [--catalogue PATH] --list\n"
    "       velmara-import --produce LAT LON RESOLUTION OUT.dat [--deep-sea] [--catalogue PATH] [--database PATH]\n"
    "Registers relief grids (GeoTIFF, NetCDF, BAG, ESRI ASCII grid, XYZ) where they lie; nothing is copied.\n"
    "  --heights-up    the files hold heights, negative below the sea\n"
    "  --depths-down   the files hold depths, positive below the sea\n"
    "  --catalogue     the catalogue to use (default: beside the database)\n"
    "  --list          print the catalogue\n";

// A non-empty Error stops parsing at that argument.
struct TCommand {
  std::optional<TVerticalSign> Sign;
  std::filesystem::path Catalogue = DefaultReliefCataloguePath();
  bool List = false;
  std::vector<std::string> Files;
  std::string Error;  // the command line is not understood
};

TCommand Parse(const std::vector<std::string>& arguments) {
  TCommand command;
  for (std::size_t k = 0; k < arguments.size() && command.Error.empty(); ++k) {
    const std::string& argument = arguments[k];
    if (argument == "--heights-up" || argument == "--depths-down") {
      const TVerticalSign sign = argument == "--heights-up" ? TVerticalSign::HeightsUp : TVerticalSign::DepthsDown;
      // Repeating the same sign flag is allowed; giving the opposite one is an error.
      if (command.Sign && *command.Sign != sign) command.Error = "--heights-up and --depths-down exclude each other";
      command.Sign = sign;
    } else if (argument == "--catalogue") {
      if (k + 1 == arguments.size()) command.Error = "--catalogue needs a path";
      else command.Catalogue = arguments[++k];
    } else if (argument == "--list") {
      command.List = true;
    } else if (argument == "--") {
      command.Files.insert(command.Files.end(), arguments.begin() + std::ptrdiff_t(k) + 1, arguments.end());
      break;
    } else if (argument.size() > 1 && argument[0] == '-') {
      command.Error = "unknown option " + argument;
    } else {
      command.Files.push_back(argument);
    }
  }
  // Exactly one of --list and files is wanted: --list with files fails, and so does neither.
  if (command.Error.empty() && command.List == !command.Files.empty())
    command.Error = command.List ? "--list takes no files" : "no files to import";
  return command;
}

}  // namespace

int RunImport(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  const TCommand command = Parse(arguments);
  if (!command.Error.empty()) {
    err << "velmara-import: " << command.Error << '\n' << kUsage;
    return 2;
  }
  TCatalogueLoad load = LoadReliefCatalogue(command.Catalogue);
  // An unreadable catalogue ends the command before any file is inspected, so it is never
  // overwritten.
  if (!load.Ok()) {
    err << "velmara-import: " << load.Error << '\n';
    return 1;
  }
  if (command.List) {
    if (load.Catalogue.Entries.empty()) out << "No relief grids registered in " << command.Catalogue.string() << '\n';
    for (const TReliefEntry& entry : load.Catalogue.Entries) out << DescribeReliefEntry(entry) << '\n';
    return 0;
  }

  int failed = 0, registered = 0;
  for (const std::string& file : command.Files) {
    // The command's sign, if any, applies to every file.
    const TImportResult result = InspectReliefFile({file, command.Sign});
    if (!result.Entry) {
      err << "velmara-import: " << result.Error << '\n';
      ++failed;
      continue;
    }
    out << DescribeReliefEntry(*result.Entry) << '\n';
    if (!result.Note.empty()) out << "  note: " << result.Note << '\n';
    load.Catalogue.Put(*result.Entry);
    ++registered;
  }
  // With nothing registered the catalogue is not written at all.
  if (registered > 0) {
    if (const std::string error = SaveReliefCatalogue(load.Catalogue, command.Catalogue); !error.empty()) {
      err << "velmara-import: the catalogue cannot be written: " << error << '\n';
      return 1;
    }
    out << registered << (registered == 1 ? " grid" : " grids") << " registered in " << command.Catalogue.string() << '\n';
  }
  // One failed file makes the exit code 1 even when the others were saved.
  return failed > 0 ? 1 : 0;
}

}  // namespace velmara
