/*
 * Keeps the choice of where chart heights come from in the setup registry key and points the
 * terrain at the prepared raster or at a producer that draws each load's window. The constructor
 * builds one shared producer that reports progress to the port, fills the choice list and connects
 * it to Choose. StartProducer hands the terrain a closure holding shared copies of the producer
 * and the mailbox; the loading thread writes each result into the mailbox under its mutex. Tick,
 * run every second on the main thread, copies out a new result, shows its text and, every
 * RefreshSeconds ticks, reloads the window. Apply is where the kind, the raster file and the
 * producer reach the terrain together.
 */
#include "app/view/ChartSource.h"

#include "platform/MessagePort.h"
#include "platform/Registry.h"
#include "terrain/DAZHeightData.h"
#include "terrain/ProgressState.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>

#include <algorithm>

namespace velmara {
namespace {

constexpr const char* SetupKey = "\\SOFTWARE\\KVT\\Velmara\\Setup";
constexpr const char* ChartSourceValue = "ChartSource";

}  // namespace

// A stored 1 gives own soundings; any other value, a missing value or a key that will not open
// gives the prepared raster.
TChartSourceKind StoredChartSource() {
  platform::TRegistry registry;
  if (registry.OpenKeyReadOnly(SetupKey))
    if (const std::optional<int> kind = registry.ReadInteger(ChartSourceValue); kind && *kind == 1) return TChartSourceKind::OwnSoundings;
  return TChartSourceKind::PreparedRaster;
}

void StoreChartSource(TChartSourceKind kind) {
  platform::TRegistry registry;
  // The second argument lets the key be created; the enum's integer is written, the same 0 or 1
  // the read above expects.
  if (registry.OpenKey(SetupKey, true)) registry.WriteInteger(ChartSourceValue, static_cast<int>(kind));
}

TChartSource::TChartSource(const TMainControls& controls, TChartTerrain& terrain, TRasterProducerSettings producer, std::string preparedRaster,
                           std::string producedRaster, std::string progressWindow)
    : controls_(controls),
      terrain_(terrain),
      preparedRaster_(std::move(preparedRaster)),
      producedRaster_(std::move(producedRaster)),
      progressWindow_(std::move(progressWindow)),
      kind_(StoredChartSource()) {
  auto made = std::make_shared<TRasterProducer>(std::move(producer));
  // The lambda captures a copy of the port name rather than this, so a load still running reads no
  // member of this object; an empty name sends nothing.
  made->Status = [window = progressWindow_](int64_t code, int64_t value) {
    if (!window.empty()) platform::SendMessage(window, {StatusWindowMessage, code, value});
  };
  producer_ = std::move(made);
  if (auto* list = controls_.Get<QComboBox>("cbxChartSource")) {
    list->clear();
    for (const char* name : ChartSourceNames) list->addItem(name);
    // The list index is the enum value, since the names table is in enum order.
    list->setCurrentIndex(static_cast<int>(kind_));
    list->setEnabled(true);
    QObject::connect(list, QOverload<int>::of(&QComboBox::activated), &links_,
                     [this](int index) { Choose(index == 1 ? TChartSourceKind::OwnSoundings : TChartSourceKind::PreparedRaster); });
  }
}

std::function<void(const TRasterWindow&, const std::string&)> TChartSource::StartProducer() const {
  // An empty function makes the terrain read the raster file as it stands.
  if (kind_ != TChartSourceKind::OwnSoundings) return {};
  // The load holds its own copy: the producer and the mailbox live on while a load still runs.
  return [producer = producer_, mailbox = mailbox_](const TRasterWindow& window, const std::string& file) {
    TProducedRaster produced = producer->Produce(window, file);
    const std::lock_guard lock(mailbox->Mutex);
    mailbox->Last = std::move(produced);
    // Count grows with every finished window, so Tick sees a new result even when it equals the
    // last one.
    ++mailbox->Count;
  };
}

const std::string& TChartSource::StartRaster() const {
  return kind_ == TChartSourceKind::OwnSoundings ? producedRaster_ : preparedRaster_;
}

void TChartSource::Apply(TChartSourceKind kind) {
  kind_ = kind;
  // The raster file and the producer are set together, so the next load never pairs the produced
  // raster path with no producer.
  terrain_.SetRasterFile(StartRaster());
  terrain_.SetRasterProducer(StartProducer());
  if (auto* list = controls_.Get<QComboBox>("cbxChartSource")) list->setCurrentIndex(static_cast<int>(kind_));
  // Tick only writes the status text under own soundings, so it is cleared here when switching
  // away.
  if (kind_ == TChartSourceKind::PreparedRaster) ShowText("");
  // The first periodic redraw after a switch comes a full RefreshSeconds ticks later.
  seconds_ = 0;
}

void TChartSource::Choose(TChartSourceKind kind) {
  // Stored even when nothing changes on screen, so the kept choice always follows the list.
  StoreChartSource(kind);
  // Also goes on when the kind is unchanged but the terrain's raster file was set elsewhere, for
  // example by a demonstration scene.
  if (kind == kind_ && terrain_.RasterFile() == StartRaster()) return;
  Apply(kind);
  if (terrain_.HasSource()) {
    terrain_.Source().Reload();
    QApplication::processEvents();
    if (TerrainReloaded) TerrainReloaded();
  }
}

void TChartSource::UsePreparedForScene() {
  // The choice in the settings is not written, so the next start reads the kept choice again.
  if (kind_ == TChartSourceKind::OwnSoundings) Apply(TChartSourceKind::PreparedRaster);
}

void TChartSource::ShowText(const std::string& text) {
  if (auto* label = controls_.Get<QLabel>("txtSource")) {
    label->setText(QString::fromStdString(text));
    label->setToolTip(QString::fromStdString(text));
  }
}

void TChartSource::Tick() {
  {
    const std::lock_guard lock(mailbox_->Mutex);
    // Only the copy happens under the lock, so the loading thread waits no longer than the copy.
    if (mailbox_->Count != shownCount_) {
      shownCount_ = mailbox_->Count;
      last_ = mailbox_->Last;
    }
  }
  if (kind_ == TChartSourceKind::OwnSoundings && shownCount_ > 0) ShowText(ProducedRasterText(last_, producer_->Settings().FlatBedMetres));
  // The counter runs only under own soundings; with RefreshSeconds at 60, the 60th tick resets it
  // to 0 and tries the redraw.
  if (kind_ != TChartSourceKind::OwnSoundings || ++seconds_ < RefreshSeconds) return;
  seconds_ = 0;
  // A missing hook counts as no. The counter is already reset, so a refused redraw waits another
  // full minute.
  if (!terrain_.HasSource() || !LoggerStoring || !LoggerStoring() || !BoatInWindow || !BoatInWindow()) return;
  TPGSBitmapHDS& source = terrain_.Source();
  // Only when no load is running; a load at the same centre goes through the producer again and
  // draws the window from the latest soundings.
  if (source.State() == THeightLoadState::GridReady) source.StartLoad(source.LoadCentreX(), source.LoadCentreY());
}

std::string TChartSource::StateText() const {
  std::string text = ProducedRasterText(last_, producer_->Settings().FlatBedMetres);
  // Spaces become underscores so the text stays one token in the space-separated state line.
  std::replace(text.begin(), text.end(), ' ', '_');
  return std::string(" source=") + (kind_ == TChartSourceKind::OwnSoundings ? "own" : "prepared") + " produced=" + std::to_string(shownCount_) +
         " background=" + std::to_string(last_.BackgroundCells) + " soundings=" + std::to_string(last_.SoundingsUsed) +
         " rejected=" + std::to_string(last_.SoundingsRejected) + " covered=" + (last_.Covered ? "1" : "0") +
         " sourceText=" + (text.empty() ? "-" : text);
}

}  // namespace velmara
