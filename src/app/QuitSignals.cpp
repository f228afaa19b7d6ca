#include "app/QuitSignals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

namespace selvo {
namespace {

// [0] written by the handler, [1] read by the event loop.
int signalPipe[2] = {-1, -1};

// A closed terminal (SIGHUP) ends the program as cleanly as a kill or Ctrl+C.
constexpr int quitSignals[] = {SIGTERM, SIGINT, SIGHUP};
// What each of them did before, put back when the handlers go.
struct sigaction previous[std::size(quitSignals)];

} // namespace

void QuitSignals::handle(int signal) {
    const auto byte = static_cast<unsigned char>(signal);
    const int saved = errno;
    // Only async-signal-safe calls here; a full pipe already holds a wake-up.
    [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1);
    errno = saved;
}

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(signalPipe[1], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &QuitSignals::readSignal);

    struct sigaction action {};
    action.sa_handler = &QuitSignals::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(quitSignals); ++i) {
        ::sigaction(quitSignals[i], nullptr, &previous[i]);
        // Started with nohup: a hang-up is meant to pass unnoticed.
        if (quitSignals[i] == SIGHUP && previous[i].sa_handler == SIG_IGN) continue;
        ::sigaction(quitSignals[i], &action, nullptr);
    }
}

QuitSignals::~QuitSignals() {
    if (!notifier_) return;
    for (std::size_t i = 0; i < std::size(quitSignals); ++i)
        ::sigaction(quitSignals[i], &previous[i], nullptr);
    notifier_.reset();
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void QuitSignals::readSignal() {
    unsigned char byte = 0;
    while (::read(signalPipe[1], &byte, 1) == 1)
        emit quitRequested(byte);
}

} // namespace selvo
