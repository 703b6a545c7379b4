// SPDX-License-Identifier: MIT
#include "platform/pc/host_viewer.h"

#include "commands/viewer_main.h"
#include "platform/pc/host_binding.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include <ucontext.h>

// The core's static state, gathered into one section by the host build.
extern "C" char __start_viewer_state[], __stop_viewer_state[];

namespace pc {
namespace {

constexpr std::size_t core_stack_size = 256 * 1024;

// The core's state as stored. The core runs only inside a HostViewer, so the
// copy taken when the first one is made holds the values the program starts from.
const std::vector<char>& stored_state() {
    static const std::vector<char> state(__start_viewer_state, __stop_viewer_state);
    return state;
}

// The core's own stack and the two contexts it switches between.
struct CoreRun {
    explicit CoreRun(Machine& machine) : machine(machine), stack(std::make_unique<std::byte[]>(core_stack_size)) {}

    enum class State { unstarted, started, ended };

    Machine& machine;
    std::unique_ptr<std::byte[]> stack;
    ucontext_t runner{};
    ucontext_t core{};
    State state = State::unstarted;
    std::exception_ptr failure;  // thrown on the core's stack, rethrown by run()
};

CoreRun* active = nullptr;  // the one HostViewer's run

void run_core() {
    try {
        viewer_main();
    } catch (...) {
        active->failure = std::current_exception();
    }
    active->state = CoreRun::State::ended;
}  // returning switches to uc_link, the runner

}  // namespace

namespace host_binding {

Machine& machine() { return active->machine; }

void wait_for_key() { swapcontext(&active->core, &active->runner); }

}  // namespace host_binding

struct HostViewer::Context : CoreRun {
    using CoreRun::CoreRun;
};

HostViewer::HostViewer(Machine& machine, std::span<const uint8_t> block) {
    if (active) throw std::logic_error("only one HostViewer may exist at a time: the viewer core's state is static");
    if (block.size() > host_binding::document_block_size)
        throw std::length_error("the document block is larger than the program's segment");
    std::ranges::copy(stored_state(), __start_viewer_state);
    std::ranges::fill(std::ranges::copy(block, pc_document_block).out, std::end(pc_document_block), 0);
    context_ = std::make_unique<Context>(machine);
    active = context_.get();
}

// A suspended core is simply left: its frames hold nothing that needs undoing.
HostViewer::~HostViewer() { active = nullptr; }

RunState HostViewer::run() {
    CoreRun& run = *context_;
    if (run.state == CoreRun::State::ended) return RunState::quit;
    if (run.state == CoreRun::State::unstarted) {
        getcontext(&run.core);
        run.core.uc_stack.ss_sp = run.stack.get();
        run.core.uc_stack.ss_size = core_stack_size;
        run.core.uc_link = &run.runner;
        makecontext(&run.core, run_core, 0);
        run.state = CoreRun::State::started;
    }
    swapcontext(&run.runner, &run.core);
    if (run.failure) std::rethrow_exception(std::exchange(run.failure, nullptr));
    return run.state == CoreRun::State::ended ? RunState::quit : RunState::waiting_for_key;
}

}  // namespace pc
