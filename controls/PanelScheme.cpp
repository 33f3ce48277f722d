/*
 * Sets a window's palette from the application's palette, overriding it with the dark panel
 * colours when dark is set; otherwise the desktop colours come back unchanged. Auto-fill makes the
 * Window colour paint the background.
 */
#include "controls/PanelScheme.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace velmara {

void ApplyPanelScheme(QWidget& window, bool dark) {
  QPalette colours = QApplication::palette();
  if (dark) {
    const QColor face(QRgb{kDarkPanelFace});
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      colours.setColor(group, QPalette::Window, face);
      // lighter(130) raises the face's brightness by 30 percent for buttons.
      colours.setColor(group, QPalette::Button, face.lighter(130));
      colours.setColor(group, QPalette::WindowText, Qt::white);
      colours.setColor(group, QPalette::ButtonText, Qt::white);
      colours.setColor(group, QPalette::Base, QColor(0xc0, 0xc0, 0xc0));
      colours.setColor(group, QPalette::Text, Qt::black);
    }
    // Disabled controls keep plain faces and grey text.
    colours.setColor(QPalette::Disabled, QPalette::Window, face);
    colours.setColor(QPalette::Disabled, QPalette::Button, face);
    colours.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xa0, 0xa0, 0xa0));
    colours.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0xa0, 0xa0, 0xa0));
  }
  window.setPalette(colours);
  window.setAutoFillBackground(true);
}

}  // namespace velmara
