// SPDX-License-Identifier: MIT
#include "tests/support/selfdoc_process.h"

#include "tests/support/files.h"
#include "tests/support/process_environment.h"
#include "tests/support/temporary_folder.h"

#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

namespace test_support {

ProcessOutcome run_selfdoc(const std::vector<std::string>& arguments, const std::filesystem::path& folder) {
    std::vector<std::string> command = {SELFDOC_PROGRAM};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return run_process(command, folder);
}

ProcessOutcome run_process(const std::vector<std::string>& command, const std::filesystem::path& folder,
                           const std::vector<std::string>& environment) {
    std::vector<std::string> words = command;
    std::vector<std::string> settings = merged_environment(environment);
    const std::vector<char*> argv = pointers_to(words);
    const std::vector<char*> envp = pointers_to(settings);

    const host::TemporaryFolder streams;
    const std::filesystem::path out = streams.path() / "stdout", err = streams.path() / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error(std::string("cannot start ") + argv[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(out), read_file(err)};
}

}  // namespace test_support
