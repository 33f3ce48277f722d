#pragma once
// The main window's fit to its screen. At scene set-up its controls shrink to the window's share
// of the designed 1024 × 768 when the window is smaller (the form scaler, the window itself keeping
// the size it was placed at; the demonstration buttons' captions break into two lines, the position
// boxes keep room for a whole value). At the first showing the heads-up menu takes its large layout, which
// grows with the view on large screens; on a window at most 800 pixels wide the status texts use
// the small font; on a US English desktop the palette editor's menu entry reads "Color".

#include "app/view/MainControls.h"

class QMainWindow;

namespace velmara {

class TGLKVTMenu;
class TScale;

// The desktop speaks US English: "Color" instead of "Colour" in the palette editor's captions.
bool UsEnglishDesktop();

class TScreenLayout {
public:
  TScreenLayout(QMainWindow& window, const TMainControls& controls, TGLKVTMenu& hud);

  // Shrinks the controls when the window is smaller than the design.
  void FitControls();
  void Shown();
  // The percentage the controls were scaled to (100: as designed).
  int Percent() const;

private:
  QMainWindow& window_;
  const TMainControls& controls_;
  TGLKVTMenu& hud_;
  TScale* scale_;  // a child of the window
};

}  // namespace velmara
