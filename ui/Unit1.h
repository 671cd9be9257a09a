#pragma once

#include "ui/form_builder.h"
#include "ui/window_views.h"

#include <QDialog>

class TConfigure;

// The main window: collects the mission settings, runs the mission writer
// and shows its progress. It owns the configure dialog, created hidden with it.
// Its handlers, GenerateClick and the others, are the shared controller's,
// working on the window's controls through its view.
class TForm1 : public QDialog, public qor::rules::MainWindowController {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    TConfigure& configure() { return *Configure; }

    void setErrorPresenter(qor::ui::ErrorPresenter presenter);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();

    void setUpSelectors();
    void connectHandlers();

    qor::ui::Form controls;
    TConfigure* Configure = nullptr;  // a child of this window, which deletes it
    qor::ui::MainWindowView view{*this, controls};
};
