#pragma once

#include <QString>

#include <functional>
#include <string_view>

class QWidget;

namespace qor::ui {

// Shows the error box's text to the user and returns once it has been seen.
using ErrorPresenter = std::function<void(const QString& text)>;

// The error box's text from the window rules' bytes, which are those of the
// local code page: a failed save's reason comes from the system.
QString errorBoxText(std::string_view text);

// The program's one error display: a modal critical message box captioned
// with the application title, showing the text, with OK.
void showErrorBox(QWidget* parent, const QString& text);

}  // namespace qor::ui
