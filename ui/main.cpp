/*
 * Hands the arguments to run and exits with its status.
 */
#include "ui/application.h"

int main(int argc, char* argv[]) { return qor::ui::run(argc, argv); }
