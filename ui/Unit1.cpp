#include "ui/Unit1.h"

#include "ui/Unit2.h"
#include "ui/accessibility.h"
#include "ui/form_style.h"
#include "ui/keyboard.h"
#include "ui/selector.h"
#include "ui_Unit1.h"
#include "window_rules/window_rules.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>

namespace {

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

QComboBox& selectorBox(const QWidget& window, const qor::rules::SelectorRules& selector)
{
    return *qobject_cast<QComboBox*>(&qor::ui::controlOf(window, selector.row()));
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::TForm1>()),
      nextSeed(qor::clockSeed),
      showError([this](const QString& text) { qor::ui::showErrorBox(this, text); })
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("Form1"));
    showRelease();
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size());
    qor::ui::applyFonts(*this, qor::layout::MainWindowLayout);
    setUpSelectors();
    connectHandlers();
    qor::ui::makeMainWindowAccessible(*this, *ui);
    qor::ui::useDialogKeyboard(*this);
    qor::ui::centreOnScreen(*this);
    ui->NATO->setFocus();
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

void TForm1::showRelease()
{
    setWindowTitle(qor::ui::toQString(qor::layout::MainWindowLayout.caption));
    ui->Label8->setText(qor::ui::toQString(qor::layout::VersionCaption));
}

void TForm1::setUpSelectors()
{
    for (const qor::rules::SelectorRules* selector : qor::rules::Selectors) {
        QComboBox& box = selectorBox(*this, *selector);
        qor::ui::makeSelector(box);
        qor::ui::fill(box, *selector);
    }
}

void TForm1::connectHandlers()
{
    connect(ui->Generate, &QPushButton::clicked, this, [this] { run(&TForm1::GenerateClick); });
    connect(ui->NATO, &QCheckBox::clicked, this, [this] { run(&TForm1::NATOClick); });
    connect(ui->Skill, &QSlider::valueChanged, this, [this] { run(&TForm1::SkillChange); });
    connect(ui->Quit, &QPushButton::clicked, this, [this] { run(&TForm1::QuitClick); });
    connect(ui->Config, &QPushButton::clicked, this, [this] { run(&TForm1::ConfigClick); });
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
        .playerText = ui->Player->currentText().toStdString(),
        .mapText = ui->Map->currentText().toStdString(),
        .weatherText = ui->Weather->currentText().toStdString(),
        .skillPosition = ui->Skill->value(),
        .guns = checkState(*ui->Guns),
        .wingman = checkState(*ui->Wingman),
    });
}

void TForm1::GenerateClick()
{
    const qor::MissionSettings settings = settingsFromControls();
    WaitCursor waitCursor;
    const std::uint32_t seed = qor::generate(
        settings, nextSeed(), [this](int percent) { ui->ProgressBar1->setValue(percent); },
        qor::MissionFileName, [&waitCursor] { waitCursor.show(); });
    const std::string written = qor::rules::fullPath(qor::MissionFileName);
    ui->ProgressBar1->setToolTip(
        qor::ui::toQString(qor::rules::progressToolTip(settings, seed, written)));
}

void TForm1::NATOClick()
{
    const bool checked = ui->NATO->isChecked();
    for (const qor::rules::SelectorRules* selector : qor::rules::ExpansionSelectors) {
        QComboBox& box = selectorBox(*this, *selector);
        qor::ui::applyEdits(box,
                            qor::rules::expansionEdits(*selector, qor::ui::entries(box), checked));
    }
}

void TForm1::SkillChange()
{
    if (const auto caption = qor::rules::skillCaption(ui->Skill->value())) {
        ui->Label3->setText(qor::ui::toQString(*caption));
        fitToText(*ui->Label3);
        qor::ui::describeSkill(*ui);
    }
}

void TForm1::QuitClick() { close(); }

void TForm1::ConfigClick() { Configure->exec(); }

void TForm1::FormCreate() {}
