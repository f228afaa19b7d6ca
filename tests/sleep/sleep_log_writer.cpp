// Adds one large diary night after another to the sleep log named on the command line and
// prints the count after each write has reached the disk, until it is killed.
#include "sleep/FileSleepStore.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    selvo::FileSleepStore store(QString::fromLocal8Bit(argv[1]));
    const QString note(200000, QLatin1Char('z'));
    for (int i = 0;; ++i) {
        store.addDiary(i, i + 1, note);
        store.flush();
        std::printf("%d\n", i + 1);
        std::fflush(stdout);
    }
}
