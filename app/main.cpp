#include "app/application.h"
#include "windows/form1.h"
#include "windows/instances.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    app::SetUpApplication(application);
    instances::Form1().Show();
    const int status = QApplication::exec();
    instances::Reset();
    return status;
}
