// SPDX-License-Identifier: MIT
#include "dosbox/x_server.h"

#include "dosbox/start_failure.h"

#include <chrono>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace dosbox {
namespace {

using namespace std::chrono_literals;

constexpr auto server_start_timeout = 10s;

class Descriptor {
public:
    explicit Descriptor(int number) : number_(number) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return number_; }
    void reset() {
        if (number_ >= 0) close(number_);
        number_ = -1;
    }

private:
    int number_;
};

// Above the standard three and the child's descriptor 3, so it can be dup'ed onto 3.
Descriptor moved_up(int descriptor) {
    Descriptor original(descriptor);
    return Descriptor(fcntl(original.get(), F_DUPFD_CLOEXEC, 10));
}

}  // namespace

XServer::XServer(const std::filesystem::path& log) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw StartFailure("cannot make a pipe for the X server");
    Descriptor read_end(ends[0]);
    Descriptor write_end = moved_up(ends[1]);
    if (write_end.get() < 0) throw StartFailure("cannot move the X server's pipe");

    // -displayfd: the server picks a free display and writes its number once it takes clients.
    // -noreset: DOSBox opens the display, closes it and opens it again as it starts, and a
    // server resetting after its last client had gone now and then refused the second open.
    process_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-noreset", "-screen", "0", "640x480x24"},
        Launch{.environment = {}, .output = log, .passed_descriptor = write_end.get()});
    write_end.reset();  // only the server holds it now: its end shows as end of file

    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + server_start_timeout;
    while (number.empty() || number.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd waiting{.fd = read_end.get(), .events = POLLIN, .revents = 0};
        if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) <= 0) {
            throw StartFailure("the X server gave no display number in time");
        }
        char buffer[16];
        const ssize_t count = read(read_end.get(), buffer, sizeof buffer);
        if (count <= 0) throw StartFailure("the X server ended before taking clients");
        number.append(buffer, static_cast<std::size_t>(count));
    }
    number.pop_back();
    display_ = ":" + number;
}

}  // namespace dosbox
