#pragma once

#include "../window_scenarios.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

#include <QMetaObject>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace qor::ui::test {

// The Qt window as the scenarios drive it, with QTest's mouse and keys: shown
// and active while its driver lives.
struct QtWindow {
    QtWindow(TForm1& window, QStringList& errors);
    ~QtWindow();

    template <typename Widget>
    Widget& control(const std::string& name);
    template <typename Widget>
    Widget& dialogControl(const char* name);

    TForm1& form;
    QStringList& shownErrors;
    std::vector<int> positions;
    QMetaObject::Connection progressRecording;
    std::optional<scenarios::ShownErrorBox> errorBox;
    bool openDialogScripted = false;
    QString openDialogChoice;
    int openDialogRuns = 0;
};

// Runs the scenario in the shown window through its driver, whose members are
// defined beside this.
void runScenario(const scenarios::Scenario& scenario, TForm1& form, QStringList& errors);

}  // namespace qor::ui::test
