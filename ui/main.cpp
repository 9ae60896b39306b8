#include <QCoreApplication>
#include <iostream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Bv");
    QCoreApplication::setApplicationName("Vantrel");
    QCoreApplication::setApplicationVersion("1.0.0");
    std::cout << "Vantrel 1.0.0: the user interface is not built yet." << std::endl;
    return 0;
}
