// SPDX-License-Identifier: MIT
// What a signal must not leave undone, done: in a process of the test's own,
// ended by each signal, or crashing as a child that forgot its parent's.
#include "host/signal_cleanup.h"
#include "host/temporary_folder.h"

#include "tests/support/files.h"
#include "tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs work in a process of its own that then waits to be ended, and sends
// it the signals, in order, once work is done, or once it has failed in it;
// its wait status. The process leaves the test's own folders to the test, as
// every child must.
int ended_by(std::initializer_list<int> signals, const std::function<void()>& work) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        host::clean_up_as_a_child();
        try {
            work();
        } catch (...) {
            ::_exit(EXIT_FAILURE);  // never back into the test's own steps
        }
        static_cast<void>(::write(ready[1], "!", 1));
        for (;;) ::pause();
    }
    ::close(ready[1]);  // so that the read ends when the process does
    char done = 0;
    static_cast<void>(::read(ready[0], &done, 1));
    ::close(ready[0]);
    for (const int signal_number : signals) ::kill(child, signal_number);
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

class SignalCleanup : public testing::Test {
protected:
    // A temporary folder with folders and files in it, and a file beside it
    // removed on a signal, all under root.
    void make_and_keep() const {
        ::setenv("TMPDIR", root.path().c_str(), 1);
        static std::optional<host::TemporaryFolder> folder;
        folder.emplace();
        fs::create_directories(folder->path() / "a" / "b");
        test_support::write_file(folder->path() / "a" / "b" / "deep.txt", "deep");
        test_support::write_file(folder->path() / "top.txt", "top");
        test_support::write_file(root.path() / "loose.txt", "loose");
        static std::optional<host::RemovedOnSignal> loose;
        loose.emplace(root.path() / "loose.txt");
    }
    test_support::TemporaryFolder root;
};

TEST_F(SignalCleanup, EachEndingSignalRemovesWhatWasRegisteredAndEndsTheProcessAsItWould) {
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(signal_number);
        const int status = ended_by({signal_number}, [&] { make_and_keep(); });
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
        EXPECT_TRUE(fs::is_empty(root.path()));
    }
}

// As nohup starts a program: SIGHUP passes it by, and the next signal ends it.
TEST_F(SignalCleanup, ASignalIgnoredFromTheStartStaysIgnored) {
    const int status = ended_by({SIGHUP, SIGTERM}, [&] {
        std::signal(SIGHUP, SIG_IGN);
        make_and_keep();
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(fs::is_empty(root.path()));
}

// Registrations whose lifetimes overlap, each outliving the next one's start
// (A, B, A goes, C, B goes, ...), as a program's two open files take turns:
// there is room for them however long they go on.
TEST_F(SignalCleanup, OverlappingRegistrationsNeverRunOutOfRoom) {
    const int status = ended_by({SIGTERM}, [&] {
        const fs::path files[] = {root.path() / "one.txt", root.path() / "two.txt"};
        static std::optional<host::RemovedOnSignal> held[2];
        for (int turn = 0; turn < 1000; ++turn) {
            const int which = turn % 2;
            test_support::write_file(files[which], "open");
            held[which].emplace(files[which]);
        }
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(fs::is_empty(root.path()));
}

// A child's crash removes what the child made, and leaves its parent's.
TEST_F(SignalCleanup, AChildForgetsItsParentsAndCleansUpOnACrash) {
    const fs::path parents = root.path() / "parents";
    const fs::path childs = root.path() / "childs";
    fs::create_directories(parents);
    fs::create_directories(childs);
    const pid_t child = ::fork();
    if (child == 0) {
        const host::RemovedOnSignal parent_made(parents);
        host::clean_up_as_a_child();
        const host::RemovedOnSignal child_made(childs);
        std::abort();
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
    EXPECT_TRUE(fs::exists(parents));
    EXPECT_FALSE(fs::exists(childs));
}

}  // namespace
