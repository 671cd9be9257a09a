#include "ui/application.h"

#include <gtest/gtest.h>

#include <QDir>

#include <sys/stat.h>

namespace {

// Qt makes /tmp/runtime-USER when no runtime folder is set; the tests keep
// theirs in the build folder they run in.
void useRuntimeFolderHere()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
    const QByteArray folder = QDir::currentPath().toUtf8() + "/xdg-runtime";
    ::mkdir(folder.constData(), 0700);
    ::chmod(folder.constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", folder);
}

}  // namespace

int main(int argc, char* argv[])
{
    ::testing::InitGoogleTest(&argc, argv);
    useRuntimeFolderHere();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qor::ui::Application application(argc, argv);
    qor::ui::configureApplication();
    return RUN_ALL_TESTS();
}
