// SPDX-License-Identifier: MIT
#include "emulator/unicorn_engine.h"

#include "emulator/emulator_errors.h"

#include <string>

namespace emu {
namespace {

void check(uc_err error, const char* request) {
    if (error != UC_ERR_OK)
        throw EngineError(std::string("the emulated CPU refused to ") + request + ": " + uc_strerror(error));
}

// No program of ours executes linear address 0 (the program's segment lies
// above it, nothing is mapped there), so it serves as the never-reached end.
constexpr uint64_t no_end_address = 0;

}  // namespace

UnicornEngine::UnicornEngine() {
    check(uc_open(UC_ARCH_X86, UC_MODE_16, &engine_), "start");
}

UnicornEngine::~UnicornEngine() {
    uc_close(engine_);
}

void UnicornEngine::map(uint32_t linear_address, std::span<uint8_t> memory) {
    check(uc_mem_map_ptr(engine_, linear_address, memory.size(), UC_PROT_ALL, memory.data()), "map memory");
}

void UnicornEngine::add_hook(int type, void* callback, void* user_data, uint64_t begin, uint64_t end) {
    uc_hook hook;
    check(uc_hook_add(engine_, &hook, type, callback, user_data, begin, end), "add a hook");
}

// Registers go through a 64-bit buffer: unicorn reads and writes each one at
// its own width, and the low bytes of the buffer are the value either way.
uint32_t UnicornEngine::read(uc_x86_reg reg) const {
    uint64_t value = 0;
    check(uc_reg_read(engine_, reg, &value), "read a register");
    return static_cast<uint32_t>(value);
}

void UnicornEngine::read_batch(int* ids, void** buffers, std::size_t count) const {
    check(uc_reg_read_batch(engine_, ids, buffers, static_cast<int>(count)), "read registers");
}

void UnicornEngine::write(uc_x86_reg reg, uint32_t value) {
    uint64_t buffer = value;
    check(uc_reg_write(engine_, reg, &buffer), "write a register");
}

uc_err UnicornEngine::start(uint32_t linear_address) {
    return uc_emu_start(engine_, linear_address, no_end_address, 0, 0);
}

void UnicornEngine::stop() noexcept {
    uc_emu_stop(engine_);
}

}  // namespace emu
