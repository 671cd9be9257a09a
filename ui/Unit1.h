#pragma once

#include "mission/mission_writer.h"
#include "ui/error_display.h"
#include "ui/form_builder.h"

#include <QDialog>

#include <cstdint>
#include <functional>

class TConfigure;

// The main window: collects the mission settings, runs the mission writer
// and shows its progress. It owns the configure dialog, created hidden with it.
class TForm1 : public QDialog {
    Q_OBJECT
public:
    // Gives the seed of the next mission; by default the clock's.
    using SeedSource = std::function<std::uint32_t()>;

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

    // Runs a handler, handing anything it throws to the error display.
    void run(void (TForm1::*handler)());

    void setUpSelectors();
    void connectHandlers();
    qor::MissionSettings settingsFromControls() const;

    qor::ui::Form controls;
    SeedSource nextSeed;
    qor::ui::ErrorPresenter showError;
    TConfigure* Configure = nullptr;  // a child of this window, which deletes it
};
