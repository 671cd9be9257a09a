#pragma once

#include "ui/form_builder.h"
#include "ui/window_views.h"
#include "window_rules/window_controller.h"

#include <QDialog>

class TConfigure;

// The main window: collects the mission settings, runs the mission writer
// and shows its progress. It owns the configure dialog, created hidden with it.
// Its controls, its view of them and its handlers are made in that order;
// each handler is the shared controller's.
class TForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    TConfigure& configure() { return *Configure; }

    void setErrorPresenter(qor::ui::ErrorPresenter presenter);
    void setSeedSource(qor::rules::MainWindowController::SeedSource source);

    void GenerateClick() { handlers.GenerateClick(); }
    void NATOClick() { handlers.NATOClick(); }
    void SkillChange() { handlers.SkillChange(); }
    void QuitClick() { handlers.QuitClick(); }
    void ConfigClick() { handlers.ConfigClick(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();

    void setUpSelectors();
    void connectHandlers();

    qor::ui::Form controls;
    TConfigure* Configure;  // a child of this window, which deletes it
    qor::ui::QtMainWindowView view;
    qor::rules::MainWindowController handlers;
};
