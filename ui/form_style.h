#pragma once

#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace qor::ui {

// The layout's font heights, in pixels.
inline constexpr int DefaultFontHeight = 11;

QFont formFont(const QString& family, int pixelHeight);
QFont sansFont(int pixelHeight);
QFont serifFont(int pixelHeight);

// Places the window at the centre of its screen's available area. A dialog
// that has been placed is not moved over its parent when shown.
void centreOnScreen(QWidget& window);

// Sizes a label to its text. A glyph's ink may reach a pixel past its
// advance, which Qt's own size hint leaves out and the label would clip.
void fitToText(QLabel& label);

}  // namespace qor::ui
