#include "ui/Unit1.h"

#include "ui/Unit2.h"
#include "ui/accessibility.h"
#include "ui/form_style.h"
#include "ui/keyboard.h"
#include "ui/selector.h"
#include "ui_Unit1.h"
#include "window_rules/window_rules.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace {

QComboBox& selectorBox(const QWidget& window, const qor::rules::SelectorRules& selector)
{
    return *qobject_cast<QComboBox*>(&qor::ui::controlOf(window, selector.row()));
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm1>())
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
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::setSeedSource(SeedSource source) { view.handlers().setSeedSource(std::move(source)); }

void TForm1::setErrorPresenter(qor::ui::ErrorPresenter presenter)
{
    view.setErrorPresenter(std::move(presenter));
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
    connect(ui->Generate, &QPushButton::clicked, this, &TForm1::GenerateClick);
    connect(ui->NATO, &QCheckBox::clicked, this, &TForm1::NATOClick);
    connect(ui->Skill, &QSlider::valueChanged, this, &TForm1::SkillChange);
    connect(ui->Quit, &QPushButton::clicked, this, &TForm1::QuitClick);
    connect(ui->Config, &QPushButton::clicked, this, &TForm1::ConfigClick);
}

void TForm1::GenerateClick() { view.handlers().GenerateClick(); }

void TForm1::NATOClick() { view.handlers().NATOClick(); }

void TForm1::SkillChange() { view.handlers().SkillChange(); }

void TForm1::QuitClick() { view.handlers().QuitClick(); }

void TForm1::ConfigClick() { view.handlers().ConfigClick(); }

void TForm1::FormCreate() {}
