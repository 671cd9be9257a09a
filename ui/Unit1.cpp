#include "ui/Unit1.h"

#include "ui/Unit2.h"
#include "ui/accessibility.h"
#include "ui/form_builder.h"
#include "ui/form_style.h"
#include "ui/keyboard.h"
#include "ui/selector.h"
#include "window_rules/window_rules.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QSlider>

namespace {

namespace form1 = qor::layout::form1;

}  // namespace

// The controller is handed the view before the view is made; it uses the view
// only when a handler runs.
TForm1::TForm1(QWidget* parent)
    : QDialog(parent), MainWindowController(view), controls(*this, qor::layout::MainWindowLayout)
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
    showMissionTarget();
    FormCreate();
}

TForm1::~TForm1() = default;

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

void TForm1::setUpSelectors()
{
    for (const qor::rules::SelectorRules* selector : qor::rules::Selectors) {
        qor::ui::fill(controls.get<QComboBox>(selector->control), *selector);
    }
}

void TForm1::connectHandlers()
{
    const auto onClick = [this](qor::layout::ControlIndex button, const auto& handler) {
        connect(&controls.get<QAbstractButton>(button), &QAbstractButton::clicked, this, handler);
    };
    onClick(form1::Generate, [this] { GenerateClick(); });
    onClick(form1::NATO, [this] { NATOClick(); });
    onClick(form1::Quit, [this] { QuitClick(); });
    onClick(form1::Config, [this] { ConfigClick(); });
    connect(&controls.get<QSlider>(form1::Skill), &QSlider::valueChanged, this,
            [this] { SkillChange(); });
}

void TForm1::FormCreate() {}
