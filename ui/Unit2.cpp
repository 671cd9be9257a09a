/*
 * Builds the configure dialog. Its members are initialised in declaration order: the controls from
 * ConfigureLayout, the file dialog, a view whose file callback runs OpenDialog1 on the name it is
 * given, and the controller over the view. The constructor then sets the dialog flags, connects
 * both buttons to the controller, and sets up keyboard handling and centring.
 */
#include "ui/Unit2.h"

#include "ui/form_style.h"
#include "ui/keyboard.h"

#include <QPushButton>

namespace {

namespace configure = qor::layout::configure;

}  // namespace

TConfigure::TConfigure(QWidget* parent)
    : QDialog(parent),
      controls(*this, qor::layout::ConfigureLayout),
      OpenDialog1(this),
      view(*this, controls, [this](QString& fileName) { OpenDialog1.run(fileName); }),
      handlers(view)
{
    setObjectName(QStringLiteral("Configure"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    connectHandlers();
    qor::ui::useDialogKeyboard(*this);
    qor::ui::centreOnScreen(*this);
}

TConfigure::~TConfigure() = default;

// Replaces only the view's callback; OpenDialog1 itself remains a member.
void TConfigure::setOpenDialog(qor::ui::OpenDialogRun run) { view.setOpenDialog(std::move(run)); }

void TConfigure::connectHandlers()
{
    connect(&controls.get<QPushButton>(configure::Button1), &QPushButton::clicked, this,
            [this] { Button1Click(); });
    connect(&controls.get<QPushButton>(configure::Button2), &QPushButton::clicked, this,
            [this] { Button2Click(); });
}
