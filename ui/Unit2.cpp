#include "ui/Unit2.h"

#include "ui/accessibility.h"
#include "ui/form_style.h"
#include "ui/keyboard.h"
#include "ui/selector.h"
#include "ui_Unit2.h"
#include "window_rules/window_rules.h"

TConfigure::TConfigure(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TConfigure>()), OpenDialog1(this)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("Configure"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    qor::ui::applyFonts(*this, qor::layout::ConfigureLayout);
    connectHandlers();
    qor::ui::labelControls(*this, qor::layout::ConfigureLayout);
    qor::ui::useDialogKeyboard(*this);
    qor::ui::centreOnScreen(*this);
}

TConfigure::~TConfigure() = default;

void TConfigure::setOpenDialog(qor::ui::OpenDialogRun run) { view.setOpenDialog(std::move(run)); }

void TConfigure::connectHandlers()
{
    connect(ui->Button1, &QPushButton::clicked, this, &TConfigure::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TConfigure::Button2Click);
}

void TConfigure::Button1Click() { view.handlers().Button1Click(); }

void TConfigure::Button2Click() { view.handlers().Button2Click(); }
