#pragma once

#include <QString>

#include <functional>

#include <exception>

class QWidget;

namespace qor::ui {

// Shows the error box's text to the user and returns once it has been seen.
using ErrorPresenter = std::function<void(const QString& text)>;

// What the user is told of an error: its message and a full stop, and for a
// failed save, where and why.
QString errorText(const std::exception& error);

// What the user is told of anything else thrown.
QString unexpectedErrorText();

// The program's one error display: a modal critical message box captioned
// with the application title, showing the text, with OK.
void showErrorBox(QWidget* parent, const QString& text);

}  // namespace qor::ui
