#pragma once
// The journal of a running track: an append-only text file per track beside the database, so that
// no point taken is lost when the program ends without saving (a crash, a kill, the end of the
// session, a power cut). The first line holds what the saved row needs, every further line one
// point. Each point goes to the system as it is taken (a killed program loses none) and to the disk
// with every Flush (a power cut loses at most what came since); a line cut short is ignored when
// the journal is read back.

#include "marks/TrackPoints.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmara {

// What the saved row of a track is made from, besides its points.
struct TTrackHeader {
  int32_t MarkType = 0;  // 101 boat, 102 net
  int32_t Group = 1;
  int32_t Colour = -1;
  double Date = 0.0;  // the start, days since 30 Dec 1899
  std::string Desc;
};

struct TJournalContent {
  TTrackHeader Header;
  std::vector<TTrackPoint> Points;
};

class TTrackJournal {
public:
  // Creates the file (and its folder) and writes the header to the disk; Open() says whether it
  // worked. A journal that cannot be written leaves the track running without it.
  TTrackJournal(std::filesystem::path file, const TTrackHeader& header);
  ~TTrackJournal();
  TTrackJournal(const TTrackJournal&) = delete;
  TTrackJournal& operator=(const TTrackJournal&) = delete;

  bool Open() const { return fd_ >= 0; }
  const std::filesystem::path& File() const { return file_; }
  // Writes a point to the file.
  void Append(const TTrackPoint& point);
  // Pushes the file to the disk (with any point a failed write left queued).
  bool Flush();
  // Closes and deletes the file: the track is saved, or stopped without saving.
  void Remove();

  // The journals of tracks that never finished, oldest first.
  static std::vector<std::filesystem::path> Unfinished(const std::filesystem::path& folder);
  // A journal's header and points; none when the header cannot be read.
  static std::optional<TJournalContent> Read(const std::filesystem::path& file);
  // A new journal's file name in `folder`: kind and start, unique within the folder.
  static std::filesystem::path NewFile(const std::filesystem::path& folder, int32_t markType);

  static constexpr const char* Extension = ".trk";

private:
  void Close();

  std::filesystem::path file_;
  int fd_ = -1;
  std::string pending_;
};

}  // namespace velmara
