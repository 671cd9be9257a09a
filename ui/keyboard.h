#pragma once

class QDialog;
class QStyle;

namespace qor::ui {

// Gives a dialog the same keyboard under every platform theme. Enter and the
// keypad's Enter on a check box or a radio button go to the dialog, which
// presses its default button, where a theme would have them toggle the box
// (GTK's does); Space still toggles it. A letter with Alt types nothing into
// a field, and the wheel turns a selector only while it has the focus.
void useDialogKeyboard(QDialog& dialog);

// The style, which it takes over, drawing the focus wherever it is from the
// first frame, where it would wait for the keyboard to move the focus: it is
// plain then where Space and the arrows will act, and a focused default
// button looks different from one merely the default.
QStyle* showingFocus(QStyle* style);

}  // namespace qor::ui
