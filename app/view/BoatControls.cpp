/*
 * Manages the skipper's boat model and its size. The model is loaded from the program folder at
 * construction, and again from the stored setting when asked, with failures shown through the user
 * messages. Scaling comes from the right-click menu, Shift+B keys, or a pending rescale request;
 * every path ends in ApplyBoatScale with a factor that depends on the sky camera's distance when
 * that camera is current.
 */
#include "app/view/BoatControls.h"

#include "app/logic/BoatRescale.h"
#include "app/scene/CameraTables.h"
#include "app/shell/ProgramValues.h"
#include "app/view/SceneView.h"
#include "app/view/UserMessages.h"
#include "platform/Registry.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QWidget>

#include <filesystem>

namespace velmara {
namespace {

constexpr const char* kDefaultBoat = "c:/velmara3D/boats/fishingboats/trawler.obj";

}  // namespace

TBoatControls::TBoatControls(TMainScene& scene, TSceneView& view, QWidget& window, TBoatRescale& rescale, const TUserMessages& messages)
    : scene_(scene), view_(view), rescale_(rescale), messages_(messages), menu_(std::make_unique<QMenu>(&window)) {
  // LoadBoatModel is also given the fixed default path along with the program's own model.
  Load(ProgramFile("trawler.obj"));
  menu_->setObjectName("popScaleBoat");
  const struct {
    const char* caption;
    TBoatScaleMode mode;
  } items[] = {{"Scale boat up      (+)", TBoatScaleMode::Larger},
               {"Scale boat down  (-)", TBoatScaleMode::Smaller},
               {"Reset boat scale", TBoatScaleMode::Reset}};
  for (const auto& item : items) {
    // Copied per item so each action's lambda keeps its own mode.
    const TBoatScaleMode mode = item.mode;
    QObject::connect(menu_->addAction(item.caption), &QAction::triggered, menu_.get(), [this, mode] { Scale(mode); });
  }
  // The menu is the action's context, so the editor action lives as long as the menu.
  menu_->addAction("Boat Model Editor", menu_.get(), [this] { OpenBoatEditor(); });
}

TBoatControls::~TBoatControls() = default;

void TBoatControls::Load(const std::string& path) {
  const TBoatLoadResult result = LoadBoatModel(scene_, boat_, path, kDefaultBoat);
  if (!result.error.empty()) messages_.Show(result.error);
}

float TBoatControls::ScaleFactor() const {
  // Sky camera current: factor from its distance to target; any other camera passes 0.
  const bool sky = view_.Viewer().camera() == scene_.SkyCamera;
  return BoatScaleFactor(sky, sky ? scene_.SkyCamera->distanceToTarget() : 0.0f);
}

void TBoatControls::Scale(TBoatScaleMode mode) { ApplyBoatScale(scene_, boat_, mode, ScaleFactor()); }

void TBoatControls::KeyPressed(const QKeyEvent& event) {
  // Shift must be held and B must be down in the view's key state; Shift with minus can arrive as
  // underscore, so both count as smaller.
  if (!(event.modifiers() & Qt::ShiftModifier) || !view_.KeyDown(Qt::Key_B)) return;
  if (event.key() == Qt::Key_Plus) Scale(TBoatScaleMode::Larger);
  if (event.key() == Qt::Key_Minus || event.key() == Qt::Key_Underscore) Scale(TBoatScaleMode::Smaller);
}

void TBoatControls::MouseDown(const QMouseEvent& event) {
  if (event.button() != Qt::RightButton) return;
  const QPointF at = event.position();
  // Picking counts y from the bottom: a 600-pixel view clicked at y 100 picks row 500.
  const scene::PickHit hit = view_.Viewer().pick({static_cast<float>(at.x()), static_cast<float>(view_.height() - at.y())});
  // Walks up the parents so a hit on any part of the boat's model opens the menu.
  for (const scene::SceneObject* object = hit.object; object; object = object->parent())
    if (object == scene_.BoatForm) {
      menu_->popup(event.globalPosition().toPoint());
      return;
    }
}

bool TBoatControls::RescaleIfAsked() {
  // Does nothing unless a rescale was requested; the boat is re-scaled with the current factor.
  if (!rescale_.Take()) return false;
  const float b = ScaleFactor();
  ApplyBoatScale(scene_, boat_, TBoatScaleMode::Reapply, b);
  // The heading vector follows only in x and y, at 0.3 of the boat factor; z stays 1.
  scene_.GLHeadingVector->setScale({b * 0.3f, b * 0.3f, 1.0f});
  return true;
}

void TBoatControls::ReloadFromRegistry() {
  // The default path stays when the key cannot be opened or holds no BoatModelPath.
  std::string path = kDefaultBoat;
  platform::TRegistry registry;
  if (registry.OpenKeyReadOnly(platform::kVelmaraKey)) {
    if (const auto value = registry.ReadString("BoatModelPath")) path = *value;
  } else {
    messages_.Show(std::string("Software not correctly installed"));
  }
  Load(path);
}

void TBoatControls::OpenBoatEditor() {
  const std::string editor = ProgramFile("boateditor");
  // A missing editor file and a failed start give the same message.
  if (!std::filesystem::exists(editor) || !QProcess::startDetached(QString::fromStdString(editor), {}))
    messages_.Show(std::string("Missing boat editor."));
}

}  // namespace velmara
