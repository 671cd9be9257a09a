#pragma once

class QColor;
class QPalette;

namespace qor::ui {

class Form;

// The contrast that WCAG 2 asks of normal text against its background.
inline constexpr double ReadableContrast = 4.5;

// The contrast that WCAG 2 asks of graphics a user needs to see, as tick marks.
inline constexpr double GraphicsContrast = 3.0;

// WCAG 2's contrast ratio of two colours, from 1 (alike) to 21 (black and white).
double contrastRatio(const QColor& first, const QColor& second);

// The colour of a slider's tick marks: between the palette's window text and
// window colours, nearer the text where needed for GraphicsContrast.
QColor tickMarkColour(const QPalette& palette);

// Keeps the desktop's palette, but darkens or lightens its selection colour
// where selected text would fall short of ReadableContrast on it; the
// standard palette's blue is one such colour.
void makeSelectionReadable();

// The main window's progress bar gets a name of its own, and the skill bar
// its description.
void makeMainWindowAccessible(const Form& form);

// Gives the skill bar the skill name shown beside it as its description.
void describeSkill(const Form& form);

}  // namespace qor::ui
