#pragma once
// The chart's main window: creates its scene, view and controls, the graphics test run, the
// chart's parts (one holder, see ChartParts.h) and its port, connects its own menu items, and runs
// the first showing (FormShow) and closing (FormClose). What it owns goes in the reverse order of
// the members below: the port first, then the view's GL objects, then the parts, the marks
// database, the scene last.

#include "app/scene/MainScene.h"
#include "app/shell/StartOptions.h"
#include "app/view/ChartParts.h"
#include "app/view/GraphicsTestRun.h"
#include "app/view/MainControls.h"
#include "app/view/MarkDatabase.h"
#include "app/view/ScreenLayout.h"
#include "app/view/UserMessages.h"
#include "app/view/WindowPort.h"
#include "controls/ImageList.h"

#include <QMainWindow>

#include <memory>

namespace velmara {

class TSceneView;

class TView3Dfrm : public QMainWindow {
public:
  static constexpr const char* PortName = TWindowPort::Name;
  static constexpr std::uint32_t ReloadBoatMessage = TWindowPort::ReloadBoatMessage;
  static constexpr std::uint32_t CloseMessage = TWindowPort::CloseMessage;

  explicit TView3Dfrm(TStartOptions options = {});
  ~TView3Dfrm() override;

  TMainScene& MainScene() { return *scene_; }
  TSceneView& View() { return *view_; }
  const TMainControls& Controls() const { return controls_; }
  // The chart's parts; null when the graphics card cannot show the chart.
  TChartParts* Parts() { return parts_.get(); }
  // The marks database, made at scene set-up (null without the chart); it outlives the parts.
  TMarkDatabase* MarkData() { return database_.get(); }
  const TGraphicsTest& GraphicsTest() const { return testRun_->Test(); }
  const TWindowPort& Port() const { return *port_; }

  // Handlers of this window's own menu items and buttons.
  void btnStartClick();
  void Help2Click();
  void About1Click();
  void mnuViewErrorLogClick();
  void mnuOnScreenKeyboardClick();

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  // Frees the view's GL objects while its context exists, before the parts and the scene go.
  class TViewRelease {
  public:
    explicit TViewRelease(TSceneView& view) : view_(view) {}
    ~TViewRelease();
    TViewRelease(const TViewRelease&) = delete;
    TViewRelease& operator=(const TViewRelease&) = delete;

  private:
    TSceneView& view_;
  };

  void FormCreate();
  void SceneSetUp();
  void FormShow();
  void FormClose();
  void ConnectHandlers();
  void GLCadencer1Progress(double deltaTime, double newTime);

  const TStartOptions options_;
  std::unique_ptr<TMainScene> scene_;
  TSceneView* view_ = nullptr;  // a child widget; Qt deletes it after the members
  TImageList lightImages_;
  TImageList darkImages_;
  TMainControls controls_;
  TUserMessages messages_{*this};
  std::unique_ptr<TGraphicsTestRun> testRun_;
  std::unique_ptr<TScreenLayout> screenLayout_;
  std::unique_ptr<TMarkDatabase> database_;
  std::unique_ptr<TChartParts> parts_;
  std::unique_ptr<TViewRelease> viewRelease_;
  std::unique_ptr<TWindowPort> port_;
  QString caption_;
  bool shown_ = false;
  // The context of the window's own connections: declared last, so they go first.
  QObject links_;
};

}  // namespace velmara
