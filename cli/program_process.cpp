// SPDX-License-Identifier: MIT
#include "cli/program_process.h"

#include "emulator/emulator_errors.h"
#include "host/file_descriptor.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <exception>
#include <iterator>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace cli {
namespace {

using namespace std::chrono_literals;

// A message is its kind, its length and that many bytes.
enum class Message : uint8_t {
    key_wait = 'W',      // the screen
    ended = 'E',         // the last screen
    files = 'R',         // whether an existing file was kept, how many lines are
                         // outcomes newly named, then those and the rest of the report
    key = 'K',           // from the tool: scan and character code
    load_error = 'L',    // each failure: its text
    fault = 'F',
    runaway = 'U',
    emulator = 'X',
};

constexpr std::size_t header_size = 5;
constexpr std::size_t screen_size = 2 * pc::screen_cells + 2;
constexpr uint8_t dos_services = 0x21;
// News of the files that only counts more of what the report counts comes at
// most this often; a file newly named comes at once.
constexpr auto counted_news_interval = 20ms;
// How long an ending process may take to clean up after itself (its files'
// hidden names) before it is killed.
constexpr long grace_ms = 50;
// What the emulator's own words about its failure may take of the message.
constexpr std::size_t most_emulator_words = 400;
// The longest message the process sends is a news of the files: a few dozen
// lines (one newly named, those of the files held open, the counts, the
// bounds), each of a name and a folder that the program gave in its 64 KB
// segment, quoted at most four bytes to a byte. A longer one is no message.
constexpr std::size_t most_message_size = std::size_t{32} << 20;

void put_u32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t u32_at(std::span<const uint8_t> bytes, std::size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

// Writes all of bytes, as one message in the process's order of them.
void write_all(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t done = host::retried([&] { return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); });
        if (done <= 0) host::throw_errno("send");
        bytes = bytes.subspan(static_cast<std::size_t>(done));
    }
}

void send(int fd, Message kind, std::span<const uint8_t> payload) {
    std::vector<uint8_t> message{static_cast<uint8_t>(kind)};
    put_u32(message, static_cast<uint32_t>(payload.size()));
    message.insert(message.end(), payload.begin(), payload.end());
    write_all(fd, message);
}

void send(int fd, Message kind, std::string_view text) {
    send(fd, kind, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

// Fills bytes; false when the other end is gone before the first byte.
bool read_all(int fd, std::span<uint8_t> bytes) {
    for (std::size_t got = 0; got < bytes.size();) {
        const ssize_t done = host::retried([&] { return ::read(fd, bytes.data() + got, bytes.size() - got); });
        if (done < 0) host::throw_errno("read");
        if (done == 0) {
            if (got == 0) return false;
            throw std::runtime_error("a message ends inside itself");
        }
        got += static_cast<std::size_t>(done);
    }
    return true;
}

struct Received {
    Message kind;
    std::vector<uint8_t> payload;
};

std::optional<Received> receive(int fd) {
    std::array<uint8_t, header_size> header{};
    if (!read_all(fd, header)) return std::nullopt;
    const std::size_t size = u32_at(header, 1);
    if (size > most_message_size) throw std::runtime_error("a message longer than any the process sends");
    Received message{static_cast<Message>(header[0]), std::vector<uint8_t>(size)};
    if (!read_all(fd, message.payload)) throw std::runtime_error("a message ends inside itself");
    return message;
}

std::vector<uint8_t> screen_bytes(const pc::ScreenSnapshot& screen) {
    std::vector<uint8_t> bytes;
    bytes.reserve(screen_size);
    for (const pc::Cell cell : screen.cells) {
        bytes.push_back(cell.character);
        bytes.push_back(cell.attribute);
    }
    bytes.push_back(screen.cursor.row);
    bytes.push_back(screen.cursor.column);
    return bytes;
}

pc::ScreenSnapshot screen_of(std::span<const uint8_t> bytes) {
    if (bytes.size() != screen_size) throw std::runtime_error("a screen of the wrong size");
    pc::ScreenSnapshot screen{};
    for (std::size_t i = 0; i < pc::screen_cells; ++i) screen.cells[i] = {bytes[2 * i], bytes[2 * i + 1]};
    screen.cursor = {bytes[2 * pc::screen_cells], bytes[2 * pc::screen_cells + 1]};
    return screen;
}

// The report's news for a watcher that has the lines of the first outcomes named.
std::vector<uint8_t> news_bytes(const pc::DosFiles& files, std::size_t first) {
    std::vector<uint8_t> bytes{static_cast<uint8_t>(files.kept_an_existing_file())};
    put_u32(bytes, static_cast<uint32_t>(files.named_outcomes() - first));
    for (const std::string& line : files.report_from(first)) {
        put_u32(bytes, static_cast<uint32_t>(line.size()));
        bytes.insert(bytes.end(), line.begin(), line.end());
    }
    return bytes;
}

// The news taken into report, whose first named lines stay: the lines newly
// named join them, and the rest take the place of the rest.
void take_news(FilesReport& report, std::size_t& named, std::span<const uint8_t> bytes) {
    constexpr std::size_t head = 5;  // whether a file was kept, how many are newly named
    if (bytes.size() < head) throw std::runtime_error("a broken report");
    const std::size_t newly_named = u32_at(bytes, 1);
    std::vector<std::string> lines;
    for (std::size_t at = head; at < bytes.size();) {
        if (bytes.size() - at < 4 || bytes.size() - at - 4 < u32_at(bytes, at)) throw std::runtime_error("a broken report");
        const std::size_t length = u32_at(bytes, at);
        lines.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           bytes.begin() + static_cast<std::ptrdiff_t>(at + 4 + length));
        at += 4 + length;
    }
    if (newly_named > lines.size()) throw std::runtime_error("a broken report");
    report.kept_an_existing_file = bytes[0] != 0;
    report.lines.resize(named);
    std::ranges::move(lines, std::back_inserter(report.lines));
    named += newly_named;
}

// The news of the files, sent as the report changes: the outcomes named only
// grow, so each news holds those named since the last and the few lines after
// them.
class FilesNews {
public:
    FilesNews(int socket, const pc::DosFiles& files) : socket_(socket), files_(files) {}

    // After a DOS call: a file newly named is told at once, a count that grows
    // now and then.
    void after_a_file_call() {
        if (files_.report_version() == version_) return;
        if (files_.named_outcomes() != named_ || std::chrono::steady_clock::now() - sent_ >= counted_news_interval)
            send_now();
    }
    // Before a stop is told, the files' news is whole.
    void bring_up_to_date() {
        if (files_.report_version() != version_) send_now();
    }

private:
    void send_now() {
        send(socket_, Message::files, news_bytes(files_, named_));
        version_ = files_.report_version();
        named_ = files_.named_outcomes();
        sent_ = std::chrono::steady_clock::now();
    }

    int socket_;
    const pc::DosFiles& files_;
    uint64_t version_ = 0;
    std::size_t named_ = 0;
    std::chrono::steady_clock::time_point sent_{};
};

// The process runs on its own: the tool's signal handlers and cleanups are
// the tool's, the terminal is the tool's, and the process ends with the tool.
void set_apart(pid_t parent, int messages) {
    host::clean_up_as_a_child();
    for (const int signal_number : {SIGTSTP, SIGCONT, SIGWINCH, SIGPIPE}) std::signal(signal_number, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) _exit(0);
    const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    ::dup2(nothing, STDIN_FILENO);
    ::dup2(nothing, STDOUT_FILENO);
    ::dup2(messages, STDERR_FILENO);
}

// The program's run, told through socket.
void run_told(int socket, std::span<const uint8_t> program, const std::filesystem::path& sandbox,
              pc::FolderPolicy policy, const emu::Options& options) {
    pc::Machine machine(sandbox, policy);
    FilesNews news(socket, machine.files());
    const auto failure = [&](Message kind, const std::exception& error) {
        news.bring_up_to_date();
        send(socket, kind, std::string_view(error.what()));
    };
    try {
        emu::EmulatedPc computer(program, machine, options);
        computer.on_service([&](uint8_t number) {
            if (number == dos_services) news.after_a_file_call();
        });
        for (;;) {
            const emu::Stop stop = computer.run();
            news.bring_up_to_date();
            const bool ended = stop == emu::Stop::exited;
            send(socket, ended ? Message::ended : Message::key_wait, screen_bytes(machine.snapshot()));
            if (ended) return;
            const std::optional<Received> key = receive(socket);
            if (!key) return;  // the tool has what it wants
            if (key->kind != Message::key || key->payload.size() != 2) throw std::runtime_error("not a key");
            machine.push_key({key->payload[0], key->payload[1]});
        }
    } catch (const emu::Runaway& error) {
        failure(Message::runaway, error);
    } catch (const emu::Fault& error) {
        failure(Message::fault, error);
    } catch (const emu::LoadError& error) {
        failure(Message::load_error, error);
    } catch (const std::exception& error) {
        failure(Message::emulator, error);
    }
}

void sleep_ms(long ms) {
    const timespec pause{0, ms * 1'000'000};
    nanosleep(&pause, nullptr);
}

// Whether the process ended within the grace, its status kept in status:
// waited for on a descriptor of the process, where the host has them, which
// wakes as it ends.
bool ended_within_grace(pid_t child, int* status) {
    const int process = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    if (process >= 0) {
        pollfd ending{process, POLLIN, 0};
        host::retried([&] { return ::poll(&ending, 1, static_cast<int>(grace_ms)); });
        ::close(process);
        return ::waitpid(child, status, WNOHANG) == child;
    }
    for (long waited = 0; waited < grace_ms; ++waited) {
        if (::waitpid(child, status, WNOHANG) == child) return true;
        sleep_ms(1);
    }
    return false;
}

// Ends the process: asked first, so that it removes what it made, then
// killed. With async-signal-safe calls only, for the signal handler too.
void end_process(pid_t child, int* status = nullptr) {
    ::kill(child, SIGTERM);
    if (ended_within_grace(child, status)) return;
    ::kill(child, SIGKILL);
    host::retried([&] { return ::waitpid(child, status, 0); });
}

// What the process wrote on its stderr, on one line.
std::string words_of(int messages) {
    std::string words(most_emulator_words, '\0');
    const ssize_t got = ::pread(messages, words.data(), words.size(), 0);
    words.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    while (!words.empty() && (words.back() == '\n' || words.back() == ' ')) words.pop_back();
    for (char& character : words) {
        if (character == '\n') character = ' ';
    }
    return words;
}

std::string ending_of(int status) {
    if (WIFSIGNALED(status))
        return "its process ended on signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    if (WIFEXITED(status)) return "its process ended with status " + std::to_string(WEXITSTATUS(status));
    return "its process ended";
}

}  // namespace

ProgramProcess::ProgramProcess(std::span<const uint8_t> program, const std::filesystem::path& sandbox,
                               pc::FolderPolicy policy, const emu::Options& options) {
    const auto cannot_start = [](const char* step) {
        throw EmulatorFailure("cannot start the emulator's process: " + std::string(step) + ": " + std::strerror(errno));
    };
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) cannot_start("socketpair");
    socket_ = ends[0];
    messages_ = ::memfd_create("selfdoc emulator messages", MFD_CLOEXEC);
    const pid_t parent = ::getpid();
    child_ = messages_ < 0 ? -1 : ::fork();
    if (child_ < 0) {
        const int error = errno;
        ::close(ends[0]);
        ::close(ends[1]);
        if (messages_ >= 0) ::close(messages_);
        errno = error;
        cannot_start(messages_ < 0 ? "memfd_create" : "fork");
    }
    if (child_ == 0) {
        ::close(ends[0]);
        set_apart(parent, messages_);
        try {
            run_told(ends[1], program, sandbox, policy, options);
        } catch (...) {
            // The tool is gone, or hears of the failure by the process's end.
        }
        _exit(0);  // nothing of the tool's is undone: no destructor, no atexit
    }
    ::close(ends[1]);
    ended_on_signal_.emplace(end_on_signal, this);
}

ProgramProcess::~ProgramProcess() {
    stop();
    ::close(socket_);
    ::close(messages_);
}

void ProgramProcess::stop() {
    if (child_ <= 0) return;
    // A process that waits for a key, or has told its last, ends by itself
    // once the tool says no more.
    ::shutdown(socket_, SHUT_WR);
    if (!((waiting_ || over_) && ended_within_grace(child_, nullptr))) end_process(child_);
    child_ = -1;
    ended_on_signal_.reset();
    // What it told before it ended, up to its last whole message.
    try {
        while (const std::optional<Received> message = receive(socket_)) {
            if (message->kind == Message::files) take_news(files_, named_lines_, message->payload);
        }
    } catch (const std::runtime_error&) {
        // A message broken off by its end.
    }
    over_ = true;
}

void ProgramProcess::end_on_signal(const void* self) {
    const pid_t child = static_cast<const ProgramProcess*>(self)->child_;
    if (child > 0) end_process(child);
}

std::optional<ProgramStop> ProgramProcess::next_message() {
    if (over_) throw std::logic_error("the program's process has told its last");
    std::optional<Received> message;
    try {
        message = receive(socket_);
    } catch (const std::runtime_error&) {
        failed();  // a message broken off: the process died as it wrote it
    }
    if (!message) failed();
    const auto text = [&] { return std::string(message->payload.begin(), message->payload.end()); };
    switch (message->kind) {
    case Message::files: take_news(files_, named_lines_, message->payload); return std::nullopt;
    case Message::key_wait: waiting_ = true; return ProgramStop{ProgramStop::Kind::waiting_for_key, screen_of(message->payload)};
    case Message::ended: over_ = true; return ProgramStop{ProgramStop::Kind::ended, screen_of(message->payload)};
    case Message::load_error: over_ = true; throw emu::LoadError(text());
    case Message::fault: over_ = true; throw emu::Fault(text());
    case Message::runaway: over_ = true; throw emu::Runaway(text());
    case Message::emulator: over_ = true; throw EmulatorFailure("the emulator failed: " + text());
    case Message::key: break;
    }
    failed();  // a message the process never sends
}

ProgramStop ProgramProcess::next_stop() {
    for (;;) {
        if (std::optional<ProgramStop> stop = next_message()) return *stop;
    }
}

void ProgramProcess::press(pc::Key key) {
    const uint8_t codes[] = {key.scan, key.character};
    waiting_ = false;
    try {
        send(socket_, Message::key, std::span<const uint8_t>(codes));
    } catch (const std::system_error&) {
        // The process has ended: its next message tells how.
    }
}

// The process ended without a word, or broke off: it is dying, if it is not
// dead yet.
void ProgramProcess::failed() {
    over_ = true;
    int status = 0;
    end_process(child_, &status);
    child_ = -1;
    const std::string words = words_of(messages_);
    throw EmulatorFailure("the emulator failed" + (words.empty() ? "" : " (" + words + ")") + ", and " +
                          ending_of(status));
}

}  // namespace cli
