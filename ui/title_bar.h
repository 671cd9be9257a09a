#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace qor::ui {

// On Wayland, where the compositor leaves the title bar to the program, Qt
// draws its own ("bradient"): the title centred over the whole frame, cut off
// between the window icon on the left and the three buttons on the right.

// Whether Qt draws the window's title bar itself: on the Wayland platform,
// unless its decorations are turned off.
bool qtDrawsTitleBar();

// The least client width at which the whole title shows in that title bar,
// which draws it in the font's family at 14 pixels.
int clientWidthForTitle(const QString& title, const QFont& font);

// Where Qt draws the title bar, widens the fixed-size window so that its
// title shows whole; the controls keep their places and the rest is blank.
void fitTitleBar(QWidget& window);

}  // namespace qor::ui
