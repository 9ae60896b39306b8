#include "BvAllocatorSettings.h"
#include "BvApplication.h"

// The program's entry. Views share GPU resources with the graphics library's base context, which
// Qt allows only when asked before the application object exists.
int main(int argc, char* argv[])
{
    BvAllocatorSettings::applyAtStartup();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    BvApplication application(argc, argv);
    return BvApplication::run();
}
