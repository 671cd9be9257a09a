#pragma once

#include <QApplication>

#include <memory>

namespace qor::ui {

// The application object. Handlers catch their own errors; this catch is the
// last safety net so that no exception ever unwinds through Qt's event code.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Icon and style, shared by the program and its tests.
void configureApplication();

// Starts the windowing platform, or returns nullptr after telling the user on
// stderr that no display could be opened.
std::unique_ptr<Application> openApplication(int& argc, char** argv);

// The whole program: start-up, event loop, exit status.
int run(int argc, char** argv);

}  // namespace qor::ui
