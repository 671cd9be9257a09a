#pragma once

#include "ui/form_builder.h"
#include "ui/open_dialog.h"
#include "ui/window_views.h"
#include "window_rules/window_controller.h"

#include <QDialog>

// The configure dialog: shows where the simulator's launcher was located.
// Created hidden at start-up and shown modally by the main window. Its
// controls, its view of them and its handlers are made in that order; each
// handler is the shared controller's.
class TConfigure : public QDialog {
    Q_OBJECT
public:
    explicit TConfigure(QWidget* parent = nullptr);
    ~TConfigure() override;

    // Puts another file dialog in the place of OpenDialog1, as tests do.
    void setOpenDialog(qor::ui::OpenDialogRun run);

    void Button1Click() { handlers.Button1Click(); }
    void Button2Click() { handlers.Button2Click(); }

private:
    void connectHandlers();

    qor::ui::Form controls;
    qor::ui::OpenDialog OpenDialog1;
    qor::ui::QtConfigureView view;
    qor::rules::ConfigureController<char> handlers;
};
