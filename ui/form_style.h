#pragma once

#include "window_rules/window_layout.h"

#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace qor::ui {

// The font that stands for the face of the layout on this desktop.
QFont formFont(layout::FontFace face);

// The desktop's own font, for what the system draws: tooltips, menus,
// message boxes and the file dialog.
QFont desktopFont();

// Places the window at the centre of its screen's available area. A dialog
// that has been placed is not moved over its parent when shown.
void centreOnScreen(QWidget& window);

// Sizes a label to its text. A glyph's ink may reach a pixel past its
// advance, which Qt's own size hint leaves out and the label would clip.
void fitToText(QLabel& label);

}  // namespace qor::ui
