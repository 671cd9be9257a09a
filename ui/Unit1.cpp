#include "ui/Unit1.h"

#include "ui/Unit2.h"
#include "ui/accessibility.h"
#include "ui/form_builder.h"
#include "ui/form_style.h"
#include "ui/keyboard.h"
#include "ui/selector.h"
#include "window_rules/window_rules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

namespace {

namespace form1 = qor::layout::form1;
using qor::ui::fitToText;

qor::rules::CheckState checkState(const QCheckBox& box)
{
    switch (box.checkState()) {
        case Qt::Checked:
            return qor::rules::CheckState::Checked;
        case Qt::PartiallyChecked:
            return qor::rules::CheckState::Greyed;
        case Qt::Unchecked:
            break;
    }
    return qor::rules::CheckState::Unchecked;
}

// The wait cursor, from when a save starts to wait for another program until
// the handler ends.
class WaitCursor {
public:
    WaitCursor() = default;
    Q_DISABLE_COPY_MOVE(WaitCursor)
    ~WaitCursor()
    {
        if (shown) QGuiApplication::restoreOverrideCursor();
    }

    void show()
    {
        if (shown) return;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        shown = true;
        // The save blocks the event loop, which would show the cursor only after it.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    bool shown = false;
};

QComboBox& selectorBox(const qor::ui::Form& form, const qor::rules::SelectorRules& selector)
{
    return form.get<QComboBox>(selector.control);
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QDialog(parent),
      controls(*this, qor::layout::MainWindowLayout),
      nextSeed(qor::clockSeed),
      showError([this](const QString& text) { qor::ui::showErrorBox(this, text); })
{
    setObjectName(QStringLiteral("Form1"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setUpSelectors();
    connectHandlers();
    qor::ui::makeMainWindowAccessible(controls);
    qor::ui::useDialogKeyboard(*this);
    qor::ui::centreOnScreen(*this);
    controls.get(form1::NATO).setFocus();
    Configure = new TConfigure(this);
    run(&TForm1::FormCreate);
}

TForm1::~TForm1() = default;

void TForm1::setSeedSource(SeedSource source) { nextSeed = std::move(source); }

void TForm1::setErrorPresenter(qor::ui::ErrorPresenter presenter)
{
    showError = std::move(presenter);
}

// Escape would reject the dialog and so end the program; here it does nothing.
void TForm1::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm1::setUpSelectors()
{
    for (const qor::rules::SelectorRules* selector : qor::rules::Selectors) {
        QComboBox& box = selectorBox(controls, *selector);
        qor::ui::makeSelector(box);
        qor::ui::fill(box, *selector);
    }
}

void TForm1::connectHandlers()
{
    const auto onClick = [this](qor::layout::ControlIndex button, void (TForm1::*handler)()) {
        connect(&controls.get<QAbstractButton>(button), &QAbstractButton::clicked, this,
                [this, handler] { run(handler); });
    };
    onClick(form1::Generate, &TForm1::GenerateClick);
    onClick(form1::NATO, &TForm1::NATOClick);
    onClick(form1::Quit, &TForm1::QuitClick);
    onClick(form1::Config, &TForm1::ConfigClick);
    connect(&controls.get<QSlider>(form1::Skill), &QSlider::valueChanged, this,
            [this] { run(&TForm1::SkillChange); });
}

void TForm1::run(void (TForm1::*handler)())
{
    try {
        (this->*handler)();
    } catch (const std::exception& error) {
        showError(qor::ui::errorText(error));
    } catch (...) {
        showError(qor::ui::unexpectedErrorText());
    }
}

qor::MissionSettings TForm1::settingsFromControls() const
{
    return qor::rules::settingsFrom({
        .playerText = controls.get<QComboBox>(form1::Player).currentText().toStdString(),
        .mapText = controls.get<QComboBox>(form1::Map).currentText().toStdString(),
        .weatherText = controls.get<QComboBox>(form1::Weather).currentText().toStdString(),
        .skillPosition = controls.get<QSlider>(form1::Skill).value(),
        .guns = checkState(controls.get<QCheckBox>(form1::Guns)),
        .wingman = checkState(controls.get<QCheckBox>(form1::Wingman)),
    });
}

void TForm1::GenerateClick()
{
    const qor::MissionSettings settings = settingsFromControls();
    auto& progress = controls.get<QProgressBar>(form1::ProgressBar1);
    WaitCursor waitCursor;
    const std::uint32_t seed = qor::generate(
        settings, nextSeed(), [&progress](int percent) { progress.setValue(percent); },
        qor::MissionFileName, [&waitCursor] { waitCursor.show(); });
    const std::string written = qor::rules::fullPath(qor::MissionFileName);
    progress.setToolTip(qor::ui::toQString(qor::rules::progressToolTip(settings, seed, written)));
}

void TForm1::NATOClick()
{
    const bool checked = controls.get<QCheckBox>(form1::NATO).isChecked();
    for (const qor::rules::SelectorRules* selector : qor::rules::ExpansionSelectors) {
        QComboBox& box = selectorBox(controls, *selector);
        qor::ui::applyEdits(box,
                            qor::rules::expansionEdits(*selector, qor::ui::entries(box), checked));
    }
}

void TForm1::SkillChange()
{
    const int position = controls.get<QSlider>(form1::Skill).value();
    if (const auto caption = qor::rules::skillCaption(position)) {
        auto& label = controls.get<QLabel>(form1::Label3);
        label.setText(qor::ui::toQString(*caption));
        fitToText(label);
        qor::ui::describeSkill(controls);
    }
}

void TForm1::QuitClick() { close(); }

void TForm1::ConfigClick() { Configure->exec(); }

void TForm1::FormCreate() {}
