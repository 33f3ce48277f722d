#pragma once
// The panel scheme on a window of its own (a tool window or dialog of the main window): dark grey
// faces (0x3F3F3F) with white text and grey boxes, as the main window's panels at night, or the
// desktop's own colours.

class QWidget;

namespace velmara {

inline constexpr unsigned kDarkPanelFace = 0x3F3F3F;

void ApplyPanelScheme(QWidget& window, bool dark);

}  // namespace velmara
