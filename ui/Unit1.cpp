#include "ui/Unit1.h"

#include "mission/release.h"
#include "mission/reproduction.h"
#include "ui/Unit2.h"
#include "ui/application.h"
#include "ui/form_style.h"
#include "ui/selector.h"
#include "ui_Unit1.h"

#include <QKeyEvent>
#include <QKeySequence>

TForm1* Form1 = nullptr;

namespace {

using qor::ui::DefaultFontHeight;
using qor::ui::fitToText;
using qor::ui::formFont;
using qor::ui::sansFont;
using qor::ui::setBlackText;

constexpr int VersionFontHeight = 19;
constexpr int CreditFontHeight = 13;

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::TForm1>()),
      nextSeed(qor::clockSeed),
      showError([this](const QString& message) { qor::ui::showErrorBox(this, message); })
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("Form1"));
    showRelease();
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size());
    setUpFonts();
    setUpSelectors();
    connectHandlers();
    qor::ui::centreOnScreen(*this);
    ui->NATO->setFocus();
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
    const QString release = qor::ui::toQString(qor::Release);
    setWindowTitle(QString::fromLatin1(qor::ui::ApplicationTitle) + QLatin1Char(' ') + release);
    ui->Label8->setText(QLatin1Char('V') + release + QStringLiteral(" Alpha"));
}

void TForm1::setUpFonts()
{
    setFont(sansFont(DefaultFontHeight));
    const QFont serif = formFont(QStringLiteral("MS Serif"), DefaultFontHeight);
    for (QLabel* caption :
         {ui->Label1, ui->Label5, ui->Label6, ui->Label7, ui->Label2, ui->Label4}) {
        setBlackText(*caption, serif);
    }
    setBlackText(*ui->Label8, sansFont(VersionFontHeight));
    setBlackText(*ui->Label9, sansFont(CreditFontHeight));
    for (QLabel* label : findChildren<QLabel*>()) {
        fitToText(*label);
    }
}

void TForm1::setUpSelectors()
{
    for (QComboBox* box : {ui->Player, ui->Map, ui->Weather, ui->Tod}) {
        qor::ui::makeSelector(*box);
    }
    qor::ui::fillSorted(*ui->Player, qor::PlayerBaseList, qor::InitialPlayerText);
    qor::ui::fillSorted(*ui->Map, qor::TheatreBaseList, qor::InitialTheatreText);
    qor::ui::fillSorted(*ui->Weather, qor::WeatherList, qor::InitialWeatherText);
    qor::ui::fillUnsorted(*ui->Tod, qor::TimeOfDayList, qor::InitialTimeOfDayText);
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
        showError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        showError(QStringLiteral("Unexpected error"));
    }
}

qor::MissionSettings TForm1::settingsFromControls() const
{
    qor::MissionSettings settings;
    settings.aircraftText = ui->Player->currentText().toStdString();
    settings.theatreText = ui->Map->currentText().toStdString();
    settings.weatherText = ui->Weather->currentText().toStdString();
    settings.skill = ui->Skill->value();
    settings.gunsOnly = ui->Guns->checkState() == Qt::Checked;
    settings.wingman = ui->Wingman->checkState() == Qt::Checked;
    return settings;
}

void TForm1::GenerateClick()
{
    const qor::MissionSettings settings = settingsFromControls();
    const std::uint32_t seed = qor::generate(
        settings, nextSeed(), [this](int percent) { ui->ProgressBar1->setValue(percent); });
    ui->ProgressBar1->setToolTip(qor::ui::toQString(qor::reproductionNote(settings, seed)));
}

void TForm1::NATOClick()
{
    const auto change = ui->NATO->isChecked() ? qor::ui::insertSorted : qor::ui::removeEntry;
    for (const std::string_view theatre : qor::TheatreExpansionEntries) {
        change(*ui->Map, theatre);
    }
    for (const std::string_view aircraft : qor::PlayerExpansionEntries) {
        change(*ui->Player, aircraft);
    }
}

void TForm1::SkillChange()
{
    const int position = ui->Skill->value();
    if (position >= qor::MinSkill && position <= qor::MaxSkill) {
        ui->Label3->setText(qor::ui::toQString(qor::skillName(position)));
        fitToText(*ui->Label3);
    }
}

void TForm1::QuitClick() { close(); }

void TForm1::ConfigClick()
{
    if (Configure) {
        Configure->exec();
    }
}

void TForm1::FormCreate() {}
