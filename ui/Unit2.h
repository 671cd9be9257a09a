#pragma once

#include <QDialog>

// The configure dialog; created hidden at start-up, reached by ConfigClick.
class TConfigure : public QDialog {
    Q_OBJECT
public:
    explicit TConfigure(QWidget* parent = nullptr);
};

extern TConfigure* Configure;
