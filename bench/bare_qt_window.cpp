// The floor for start-up figures: a bare Qt window of the calculator's default size with the
// same number of push buttons (20 main keys + 24 function keys) and nothing else.
#include <QApplication>
#include <QPushButton>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

class BareWindow : public QWidget {
public:
    BareWindow() {
        setWindowTitle("Bare Qt window");
        resize(234, 328);
        for (int i = 0; i < 24; ++i) {
            auto* b = new QPushButton(QString::number(i), this);
            b->setGeometry(10 + (i % 6) * 35, 60 + (i / 6) * 25, 33, 23);
        }
        for (int i = 0; i < 20; ++i) {
            auto* b = new QPushButton(QString::number(i), this);
            b->setGeometry(10 + (i % 5) * 42, 165 + (i / 5) * 32, 40, 30);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!reported_) {
            reported_ = true;
            timespec ts{};
            clock_gettime(CLOCK_REALTIME, &ts);
            std::fprintf(stderr, "first-paint %lld\n",
                         static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
        }
    }

private:
    bool reported_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BareWindow w;
    w.show();
    return app.exec();
}
