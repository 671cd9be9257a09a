#pragma once

#include "window_rules/window_layout.h"

class QColor;
class QWidget;

namespace Ui {
class TForm1;
}  // namespace Ui

namespace qor::ui {

// The contrast that WCAG 2 asks of normal text against its background.
inline constexpr double ReadableContrast = 4.5;

// WCAG 2's contrast ratio of two colours, from 1 (alike) to 21 (black and white).
double contrastRatio(const QColor& first, const QColor& second);

// Keeps the desktop's palette, but darkens or lightens its selection colour
// where selected text would fall short of ReadableContrast on it; the
// standard palette's blue is one such colour.
void makeSelectionReadable();

// Makes each control that a caption labels in the layout known to screen
// readers by it: the caption becomes the control's buddy, which Qt reports as
// "labelled by".
void labelControls(QWidget& window, const layout::WindowLayout& layout);

// The main window's captions label their controls, and the progress bar gets
// a name of its own.
void makeMainWindowAccessible(QWidget& window, Ui::TForm1& form);

// Gives the main window's skill bar the skill name shown beside it as its
// description.
void describeSkill(const QWidget& window);

}  // namespace qor::ui
