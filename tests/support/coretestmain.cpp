// The main program of the test programs without widgets: their code must
// run with Qt Core alone.
#include "testsupport.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return testsupport::runAllTests(argc, argv);
}
