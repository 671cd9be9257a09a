/*
 * Builds the main window. Members are initialised in declaration order: the controls from
 * MainWindowLayout first, then the configure dialog as a child, then the view, whose callback runs
 * that dialog modally, and last the controller over the view. The constructor body fills the
 * selectors, connects the buttons and the skill slider to the controller's handlers, and sets up
 * accessibility, keyboard handling, the title bar and centring. It then gives NATO the focus and
 * has the controller show the mission target before FormCreate runs.
 */
#include "ui/Unit1.h"

#include "ui/Unit2.h"
#include "ui/accessibility.h"
#include "ui/form_builder.h"
#include "ui/form_style.h"
#include "ui/keyboard.h"
#include "ui/selector.h"
#include "ui/title_bar.h"
#include "window_rules/window_rules.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QSlider>

namespace {

namespace form1 = qor::layout::form1;

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QDialog(parent),
      controls(*this, qor::layout::MainWindowLayout),
      Configure(new TConfigure(this)),
      view(*this, controls, [this] { Configure->exec(); }),
      handlers(view)
{
    setObjectName(QStringLiteral("Form1"));
    // CustomizeWindowHint limits the title bar to the hints named, so there is no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setUpSelectors();
    connectHandlers();
    qor::ui::makeMainWindowAccessible(controls);
    qor::ui::useDialogKeyboard(*this);
    qor::ui::fitTitleBar(*this);
    qor::ui::centreOnScreen(*this);
    controls.get(form1::NATO).setFocus();
    handlers.showMissionTarget();
    FormCreate();
}

TForm1::~TForm1() = default;

// Passes the presenter on to the view; the window keeps none of its own.
void TForm1::setErrorPresenter(qor::ui::ErrorPresenter presenter)
{
    view.setErrorPresenter(std::move(presenter));
}

void TForm1::setSeedSource(qor::rules::MainWindowController::SeedSource source)
{
    handlers.setSeedSource(std::move(source));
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
    // Each selector's rules name the combo box they fill, so a rule added to Selectors fills its
    // control with no change here.
    for (const qor::rules::SelectorRules* selector : qor::rules::Selectors) {
        qor::ui::fillSelector(controls.get<QComboBox>(selector->control), *selector);
    }
}

void TForm1::connectHandlers()
{
    // Connects with this as context, so each connection ends when the window is destroyed; handler
    // may be any callable.
    const auto onClick = [this](qor::layout::ControlIndex button, const auto& handler) {
        connect(&controls.get<QAbstractButton>(button), &QAbstractButton::clicked, this, handler);
    };
    onClick(form1::Generate, [this] { GenerateClick(); });
    onClick(form1::NATO, [this] { NATOClick(); });
    onClick(form1::Quit, [this] { QuitClick(); });
    onClick(form1::Config, [this] { ConfigClick(); });
    // Every value change, by mouse or keyboard, calls SkillChange, and the new value is not passed
    // on.
    connect(&controls.get<QSlider>(form1::Skill), &QSlider::valueChanged, this,
            [this] { SkillChange(); });
}

// Runs once the window and its dialog are made; the window needs nothing more then.
void TForm1::FormCreate() {}
