#pragma once
// The graphics test as the main window runs it: the intro text fades after the first showing, then
// for 15 s the sky camera circles the boat while the frame rate is read once a second into the
// "Debug Msg" line, and the verdict window gives the result ("Re-perform Test" runs it again).
// After the verdict's "Continue" the window closes, unless the chart started as a chart: then the
// verdict only goes, as it does when put away with Escape or its close box. Owned by the main window; main thread only.

#include "app/logic/GraphicsTest.h"

#include <QTimer>

#include <glm/glm.hpp>

#include <string>

class QWidget;

namespace velmara {

class TCameraControl;
class TMainScene;
class TSceneView;

class TGraphicsTestRun {
public:
  // `verdictCloses`: the verdict's "Continue" closes the window (the program's default start).
  TGraphicsTestRun(TMainScene& scene, TSceneView& view, QWidget& window, bool verdictCloses);
  TGraphicsTestRun(const TGraphicsTestRun&) = delete;
  TGraphicsTestRun& operator=(const TGraphicsTestRun&) = delete;

  TGraphicsTest& Test() { return test_; }
  const TGraphicsTest& Test() const { return test_; }
  // The first showing: the intro text at full alpha, whose fade starts the test.
  void ShowIntro();
  // One frame of the intro's fade; the test starts when it has faded.
  void Frame(double deltaTime);
  // "Run FPS Test": the test from the sky camera's start, circling the boat; Button1 also turns
  // the current camera a little first.
  void FPSTest1Click();
  void Button1Click();
  // "Toggle FPS": the frame-rate read-out in the "Debug Msg" line on or off.
  void ToggleFPS();
  bool FrameRateShown() const { return SpeedTimer_.isActive(); }
  // Closing: no timer runs on.
  void Stop();
  // The chart's cameras, once they exist: the test leaves roam mode and resets every camera.
  void UseCameras(TCameraControl& cameras) { cameras_ = &cameras; }

private:
  void SpeedTimerTimer();
  void tmrTestTimer();
  void SetInfoText(const std::string& text, float alpha);

  TMainScene& scene_;
  TSceneView& view_;
  QWidget& window_;
  const bool verdictCloses_;
  TGraphicsTest test_;
  QTimer tmrTest_;
  QTimer SpeedTimer_;
  glm::vec3 skyCameraHome_{0.0f, 70.0f, -30.0f};
  TCameraControl* cameras_ = nullptr;
};

}  // namespace velmara
