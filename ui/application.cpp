#include "ui/application.h"

#include "ui/Unit1.h"
#include "ui/accessibility.h"
#include "ui/error_display.h"
#include "ui/form_style.h"
#include "ui/icon_images.h"
#include "ui/keyboard.h"
#include "ui/selector.h"
#include "window_rules/window_controller.h"
#include "window_rules/window_rules.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStyleFactory>
#include <QToolTip>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace qor::ui {

namespace {

struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

std::vector<HeldMessage> heldMessages;

// Qt's fatal message ends with "Available platform plugins are: a, b, c."
QString availablePlugins(const QString& fatalText)
{
    const QLatin1String lead("Available platform plugins are: ");
    const qsizetype start = fatalText.indexOf(lead);
    if (start < 0) return {};
    QString list = fatalText.mid(start + lead.size()).trimmed();
    if (list.endsWith(QLatin1Char('.'))) list.chop(1);
    return list;
}

// Where only a Wayland display is given, its plugin may be what is missing
// (it comes in a package of its own), not the display.
bool lacksWaylandPlugin(const QString& fatalText)
{
    const QString plugins = availablePlugins(fatalText);
    return !plugins.isEmpty() && !plugins.split(QLatin1String(", ")).contains("wayland");
}

std::string noDisplayMessage(const QString& fatalText)
{
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string message = "qor-mission-generator: cannot open a display";
    if (display && *display) {
        return message + " (DISPLAY=" + display + ")";
    }
    if (wayland && *wayland && lacksWaylandPlugin(fatalText)) {
        return std::string(
                   "qor-mission-generator: cannot use the Wayland display (WAYLAND_DISPLAY=") +
               wayland +
               "): the Qt platform plugin \"wayland\" is missing, which the package qt6-wayland "
               "brings; an X display or XWayland (DISPLAY) works without it";
    }
    if (wayland && *wayland) {
        return message + " (WAYLAND_DISPLAY=" + wayland + ")";
    }
    return message + ": neither DISPLAY nor WAYLAND_DISPLAY is set";
}

bool pluginWasMissing()
{
    return std::any_of(heldMessages.begin(), heldMessages.end(), [](const HeldMessage& message) {
        return message.text.contains(QLatin1String("Could not find the Qt platform plugin"));
    });
}

std::string installedPlugins(const QString& fatalText)
{
    const QString plugins = availablePlugins(fatalText);
    return plugins.isEmpty() ? std::string() : "; installed: " + plugins.toStdString();
}

std::string startFailureMessage(const QString& fatalText)
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && pluginWasMissing()) {
        return std::string("qor-mission-generator: cannot load the Qt platform plugin \"") +
               platform + "\" named by QT_QPA_PLATFORM; unset it to use the display" +
               installedPlugins(fatalText);
    }
    return noDisplayMessage(fatalText);
}

// While the platform starts, Qt's warnings are held back: when it cannot
// start, Qt would print several lines and abort, where one line and status 1
// tell the user enough.
void holdStartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // The program ends with status 1 whether or not the line is written.
        static_cast<void>(std::fprintf(stderr, "%s\n", startFailureMessage(text).c_str()));
        static_cast<void>(std::fflush(stderr));
        std::_Exit(EXIT_FAILURE);
    }
    heldMessages.push_back({type, context.category ? context.category : "", text});
}

void releaseHeldMessages()
{
    qInstallMessageHandler(nullptr);
    for (const HeldMessage& message : heldMessages) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        qt_message_output(message.type, context, message.text);
    }
    heldMessages.clear();
}

QIcon applicationIcon()
{
    QIcon icon;
    for (const IconImage& image : iconImages()) {
        const QImage pixels(reinterpret_cast<const uchar*>(image.pixels), image.size, image.size,
                            qsizetype{image.size} * 4, QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(pixels));
    }
    return icon;
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        rules::showError(
            error, [](std::string_view text) { showErrorBox(activeWindow(), errorBoxText(text)); });
    }
    return false;
}

void configureApplication()
{
    QApplication::setWindowIcon(applicationIcon());
    // The layout has fixed pixel sizes; one style everywhere keeps every
    // caption inside its control.
    QApplication::setStyle(showingFocus(QStyleFactory::create(QStringLiteral("Fusion"))));
    makeSelectionReadable();
    // The form's font is the application's, so that both windows and their
    // controls are made in it: Qt makes a line edit in the application's font
    // before it takes its window's, and another font costs a look-up at
    // start-up. What the system draws, tooltips, menus and its dialogs, keeps
    // the desktop's font. Last, as what comes before drops the fonts given to
    // classes of widgets.
    QApplication::setFont(formFont(layout::fontFace(layout::FontRole::Sans)));
    QToolTip::setFont(desktopFont());
    QApplication::setFont(desktopFont(), "QMenu");
}

std::unique_ptr<Application> openApplication(int& argc, char** argv)
{
    qInstallMessageHandler(holdStartupMessage);
    auto application = std::make_unique<Application>(argc, argv);
    releaseHeldMessages();
    return application;
}

int run(int argc, char** argv)
{
    const std::unique_ptr<Application> application = openApplication(argc, argv);
    // The name, not the display name, which X11 would append to every caption.
    QApplication::setApplicationName(toQString(rules::ApplicationTitle));
    configureApplication();
    // The main window, and with it the configure dialog, hidden.
    TForm1 Form1;
    Form1.show();
    return application->exec();
}

}  // namespace qor::ui
