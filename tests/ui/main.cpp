#include "ui/application.h"

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qor::ui::Application application(argc, argv);
    qor::ui::configureApplication();
    return RUN_ALL_TESTS();
}
