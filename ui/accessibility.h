#pragma once

class QColor;

namespace Ui {
class TConfigure;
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

// Makes each control of the main window known to screen readers by its
// caption: the captions become the buddies of their controls, which Qt
// reports as "labelled by", and the progress bar gets a name of its own.
void makeMainWindowAccessible(Ui::TForm1& form);

// Gives the skill bar the skill name shown beside it as its description.
void describeSkill(Ui::TForm1& form);

// Labels the configure dialog's field by its caption.
void makeConfigureDialogAccessible(Ui::TConfigure& dialog);

}  // namespace qor::ui
