#include "app/application.h"
#include "app/instances.h"
#include "windows/form1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    forms::SetUpApplication(application);
    instances::Form1().Show();
    const int status = QApplication::exec();
    instances::Reset();
    return status;
}
