#pragma once

#include "ui/form_builder.h"
#include "ui/open_dialog.h"
#include "ui/window_views.h"

#include <QDialog>

// The configure dialog: shows where the simulator's launcher was located.
// Created hidden at start-up and shown modally by the main window.
class TConfigure : public QDialog {
    Q_OBJECT
public:
    explicit TConfigure(QWidget* parent = nullptr);
    ~TConfigure() override;

    // Puts another file dialog in the place of OpenDialog1, as tests do.
    void setOpenDialog(qor::ui::OpenDialogRun run);

private:
    void Button1Click();
    void Button2Click();

    void connectHandlers();

    qor::ui::Form controls;
    qor::ui::OpenDialog OpenDialog1;
    qor::ui::ConfigureView view{*this, controls, [this] { return OpenDialog1.run(); }};
};
