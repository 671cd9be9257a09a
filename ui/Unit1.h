#pragma once

#include "ui/form_builder.h"
#include "ui/window_views.h"

#include <QDialog>

class TConfigure;

// The main window: collects the mission settings, runs the mission writer
// and shows its progress. It owns the configure dialog, created hidden with it.
class TForm1 : public QDialog {
    Q_OBJECT
public:
    using SeedSource = qor::rules::MainWindowController::SeedSource;

    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    TConfigure& configure() { return *Configure; }

    void setSeedSource(SeedSource source);
    void setErrorPresenter(qor::ui::ErrorPresenter presenter);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void GenerateClick();
    void NATOClick();
    void SkillChange();
    void QuitClick();
    void ConfigClick();
    void FormCreate();

    void setUpSelectors();
    void connectHandlers();

    qor::ui::Form controls;
    TConfigure* Configure = nullptr;  // a child of this window, which deletes it
    qor::ui::MainWindowView view{*this, controls};
};
