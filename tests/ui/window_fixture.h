#pragma once

#include "../expected_texts.h"
#include "mission/mission_writer.h"
#include "ui/Unit1.h"
#include "ui/form_style.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Failures print Qt's geometry as numbers. In the types' own namespace, where
// GoogleTest looks.
inline void PrintTo(const QPoint& point, std::ostream* out)
{
    *out << "(" << point.x() << ", " << point.y() << ")";
}

inline void PrintTo(const QSize& size, std::ostream* out)
{
    *out << size.width() << " x " << size.height();
}

namespace qor::ui::test {

inline constexpr std::uint32_t FixedSeed = qor::expected::NoonSeed;

inline QStringList entries(const QComboBox& box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i) {
        items << box.itemText(i);
    }
    return items;
}

inline QStringList qStrings(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts) {
        list << QString::fromUtf8(text);
    }
    return list;
}

// The control of that name among the window's widgets, at any depth.
template <typename Widget>
Widget& child(const QObject& window, const char* name)
{
    auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
    if (!widget) {
        throw std::logic_error(std::string("no control ") + name);
    }
    return *widget;
}

struct ShownBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool modal = false;
    QFont font;
};

// Reads the message box that is up and answers it with OK.
inline void answerErrorBox(ShownBox& shown)
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
        return;
    }
    shown = {box->windowTitle(),     box->text(),    box->icon(),
             box->standardButtons(), box->isModal(), box->font()};
    box->button(QMessageBox::Ok)->click();
}

// A fresh main window, working in a temporary directory so that its missions
// land there. Missions use FixedSeed and errors are collected, not shown.
class WindowTest : public ::testing::Test {
protected:
    // The working directory for the life of the test, from before the window is made.
    struct WorkingIn {
        explicit WorkingIn(const QTemporaryDir& folder) : previous(std::filesystem::current_path())
        {
            std::filesystem::current_path(folder.path().toStdString());
        }
        WorkingIn(const WorkingIn&) = delete;
        WorkingIn& operator=(const WorkingIn&) = delete;
        ~WorkingIn() { std::filesystem::current_path(previous); }
        std::filesystem::path previous;
    };

    WindowTest()
    {
        form.setSeedSource([] { return FixedSeed; });
        form.setErrorPresenter([this](const QString& text) { errors << text; });
    }

    template <typename Widget>
    Widget& control(const char* name)
    {
        return child<Widget>(form, name);
    }

    QComboBox& selector(const char* name) { return control<QComboBox>(name); }

    void showActive()
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Replaces the selector's text by typing, as a user would.
    void type(QComboBox& box, const QString& text)
    {
        box.lineEdit()->selectAll();
        QTest::keyClicks(box.lineEdit(), text);
    }

    void choose(QComboBox& box, const QString& entry)
    {
        const int index = box.findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ASSERT_GE(index, 0) << entry.toStdString();
        box.setCurrentIndex(index);
    }

    // The name of the control that has the keyboard focus.
    static QString focusedControl()
    {
        for (QWidget* widget = QApplication::focusWidget(); widget;
             widget = widget->parentWidget()) {
            if (!widget->objectName().isEmpty() && !widget->objectName().startsWith("qt_")) {
                return widget->objectName();
            }
        }
        return {};
    }

    std::optional<std::string> missionFile() const
    {
        std::ifstream in(MissionFileName, std::ios::binary);
        if (!in) {
            return std::nullopt;
        }
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static std::string expectedMission(const MissionSettings& settings,
                                       std::uint32_t seed = FixedSeed)
    {
        return composeMission(settings, seed).text();
    }

    int progress() { return control<QProgressBar>("ProgressBar1").value(); }

    // Where the window writes its mission: the full path in the current directory.
    static QString missionPath() { return QDir::current().absoluteFilePath(MissionFileName); }

    // The error box's text for a failed save of the mission.
    static QString saveErrorText(const QString& message, const QString& cause)
    {
        return message + ".\n" + missionPath() + ": " + cause + ".";
    }

    QTemporaryDir directory;
    WorkingIn workingIn{directory};
    TForm1 form;
    QStringList errors;
};

}  // namespace qor::ui::test
