#pragma once

#include <QString>

#include <functional>

#include <exception>

class QWidget;

namespace qor::ui {

// Shows an error's message to the user and returns once it has been seen.
using ErrorPresenter = std::function<void(const QString& message)>;

// What the user is told of an error.
QString errorMessage(const std::exception& error);

// The program's one error display: a modal critical message box captioned
// with the application title, showing the message and a full stop, with OK.
void showErrorBox(QWidget* parent, const QString& message);

}  // namespace qor::ui
