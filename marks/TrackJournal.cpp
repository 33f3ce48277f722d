/*
 * Writes a track journal as text through an append-only descriptor and reads it back. The
 * constructor writes the header at once. Append queues each point line in pending_ and writes it
 * straight away; a line whose write fails stays queued, so the next Append or Flush retries it.
 * Flush also calls fdatasync. Read checks the header's magic prefix and keeps only whole,
 * well-formed point lines, so a line cut short by a crash is skipped. NewFile and Unfinished name
 * and find the files by kind, start stamp and extension.
 */
#include "marks/TrackJournal.h"

#include "marks/MarkTypes.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

namespace velmara {
namespace {

constexpr const char* kMagic = "VELMARATRACK 1";

bool WriteAll(int fd, const std::string& text) {
  // write may take only part of the text, so the loop goes on from where it stopped. An
  // interrupted call is retried, and an error or a zero-byte write gives up.
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string HeaderLine(const TTrackHeader& header) {
  std::string desc = header.Desc;
  // The header must stay one line, so line breaks in the description become spaces.
  std::replace(desc.begin(), desc.end(), '\n', ' ');
  std::replace(desc.begin(), desc.end(), '\r', ' ');
  // Only the fixed fields go through the buffer; the description is appended after it, so its
  // length is not bound by the 160 bytes.
  char line[160];
  std::snprintf(line, sizeof line, "%s type=%d group=%d colour=%d date=%.9f desc=", kMagic, header.MarkType, header.Group, header.Colour,
                header.Date);
  return line + desc + "\n";
}

}  // namespace

TTrackJournal::TTrackJournal(std::filesystem::path file, const TTrackHeader& header) : file_(std::move(file)) {
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  // O_APPEND puts every write at the end of the file.
  fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd_ < 0) return;
  pending_ = HeaderLine(header);
  // A header that cannot reach the disk closes the descriptor, so Open() reports false.
  if (!Flush()) Close();
}

TTrackJournal::~TTrackJournal() {
  // Flush runs before Close so that queued lines and written data reach the disk.
  Flush();
  Close();
}

void TTrackJournal::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void TTrackJournal::Append(const TTrackPoint& point) {
  char line[96];
  std::snprintf(line, sizeof line, "%.7f %.7f %.2f\n", point.Lat, point.Lng, static_cast<double>(point.Depth));
  pending_ += line;
  // Handed to the system at once: a killed program loses nothing; the disk gets it with Flush.
  if (fd_ >= 0 && WriteAll(fd_, pending_)) pending_.clear();
}

bool TTrackJournal::Flush() {
  if (fd_ < 0) return false;
  if (!pending_.empty() && !WriteAll(fd_, pending_)) return false;
  pending_.clear();
  return ::fdatasync(fd_) == 0;
}

void TTrackJournal::Remove() {
  // Queued lines are dropped, so nothing is written after the file goes.
  pending_.clear();
  Close();
  std::error_code ec;
  std::filesystem::remove(file_, ec);
}

std::vector<std::filesystem::path> TTrackJournal::Unfinished(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec) && entry.path().extension() == Extension) files.push_back(entry.path());
  // Sorting by path name puts journals of one kind in the order of their start stamps, as long as
  // the stamps have the same number of digits.
  std::sort(files.begin(), files.end());
  return files;
}

std::optional<TJournalContent> TTrackJournal::Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  const std::size_t headerEnd = text.find('\n');
  if (headerEnd == std::string::npos) return std::nullopt;
  const std::string header = text.substr(0, headerEnd);
  TJournalContent content;
  TTrackHeader& h = content.Header;
  int descAt = 0;
  // The header must begin with the magic and give all four numbers. %n records where "desc=" ends;
  // it is not counted in the return value, and descAt stays 0 when matching stopped before it.
  if (header.rfind(kMagic, 0) != 0 ||
      std::sscanf(header.c_str() + std::char_traits<char>::length(kMagic), " type=%d group=%d colour=%d date=%lf desc=%n", &h.MarkType,
                  &h.Group, &h.Colour, &h.Date, &descAt) != 4 ||
      descAt == 0)
    return std::nullopt;
  // descAt counts from the end of the magic, so the description starts at that offset plus the
  // magic's length and runs to the line's end.
  h.Desc = header.substr(std::char_traits<char>::length(kMagic) + static_cast<std::size_t>(descAt));
  // Only whole lines count: the last one may have been cut short.
  std::size_t at = headerEnd + 1;
  // A last line without its newline never enters the loop.
  for (std::size_t end = text.find('\n', at); end != std::string::npos; at = end + 1, end = text.find('\n', at)) {
    const std::string line = text.substr(at, end - at);
    TTrackPoint point;
    double depth = 0.0;
    int used = 0;
    // The %n check rejects any line with text after the three numbers.
    if (std::sscanf(line.c_str(), "%lf %lf %lf%n", &point.Lat, &point.Lng, &depth, &used) != 3 || static_cast<std::size_t>(used) != line.size())
      continue;
    // Written as a negated test, the range check also drops NaN coordinates.
    if (!(point.Lat >= -90 && point.Lat <= 90 && point.Lng >= -180 && point.Lng <= 180)) continue;
    point.Depth = static_cast<float>(depth);
    content.Points.push_back(point);
  }
  return content;
}

std::filesystem::path TTrackJournal::NewFile(const std::filesystem::path& folder, int32_t markType) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const std::string stem = (markType == mtNetTrack ? "net-" : "boat-") + std::to_string(ms);
  std::filesystem::path file = folder / (stem + Extension);
  std::error_code ec;
  // A name already taken, such as two starts in one millisecond, gets -1, -2 and so on.
  for (int n = 1; std::filesystem::exists(file, ec); ++n) file = folder / (stem + "-" + std::to_string(n) + Extension);
  return file;
}

}  // namespace velmara
