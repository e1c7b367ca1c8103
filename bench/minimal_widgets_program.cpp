// The reference of startup_bench: a minimal Qt 6 widgets program that shows one window.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(MINIMAL_WIDGETS_TITLE);
    window.resize(320, 200);
    window.show();
    return QApplication::exec();
}
