// The floor for start-up figures: a bare Qt window of the calculator's default size with the
// same number of push buttons (20 main keys + 24 function keys) and nothing else.
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

void Report(const char* what) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::fprintf(stderr, "%s %lld\n", what,
                 static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
    std::fflush(stderr);
}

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
    // Two moments: the window's own paint event, which Qt delivers before its buttons draw
    // (so before any font is even loaded), and the end of that first frame, once every
    // button has drawn its text and the frame has gone to the X server; the next turn of the
    // event loop comes only after both.
    void paintEvent(QPaintEvent*) override {
        if (!reported_) {
            reported_ = true;
            Report("paint-begin");
            QTimer::singleShot(0, this, [] { Report("first-paint"); });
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
