#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QWidget w;
    w.resize(196, 28);
    w.show();
    return qapp.exec();
}
