// SPDX-License-Identifier: MIT
#include "emulator/emulated_pc.h"

#include "emulator/hex_text.h"
#include "emulator/interrupt_services.h"
#include "emulator/memory_guard.h"
#include "emulator/missing_on_8086.h"
#include "emulator/mz_loader.h"
#include "emulator/unicorn_engine.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace emu {
namespace {

constexpr uint32_t segment_base = program_segment * 16u;
constexpr uint32_t interrupt_enable_flag = 0x0200;
constexpr uint32_t reserved_flag = 0x0002;  // always set on x86
constexpr uint32_t carry_flag = 0x0001;
constexpr uint8_t hlt_opcode = 0xF4;
constexpr uint8_t int_opcode = 0xCD;

// The registers in which services give results.
struct ResultRegister {
    uc_x86_reg reg;
    uint16_t ServiceRegisters::*field;
};
constexpr std::array<ResultRegister, 5> service_results{{
    {UC_X86_REG_AX, &ServiceRegisters::ax},
    {UC_X86_REG_BX, &ServiceRegisters::bx},
    {UC_X86_REG_CX, &ServiceRegisters::cx},
    {UC_X86_REG_DX, &ServiceRegisters::dx},
    {UC_X86_REG_IP, &ServiceRegisters::ip},
}};

uint32_t linear(uint16_t segment, uint16_t offset) {
    return segment * 16u + offset;
}

}  // namespace

struct EmulatedPc::State {
    State(std::span<const uint8_t> exe_file, pc::Machine& machine, Options options);

    // Hooks: each runs inside the engine, where no exception may pass; a
    // fault is kept and the engine stopped, and run() throws it. The engine
    // may finish the current block first: the hooks then do nothing more, so
    // no service acts for a program that has already failed.
    static void on_interrupt(uc_engine*, uint32_t number, void* state);
    static void on_block(uc_engine*, uint64_t, uint32_t, void* state);
    static void on_instruction(uc_engine*, uint64_t, uint32_t, void* state);
    static void on_write(uc_engine*, uc_mem_type, uint64_t address, int size, int64_t, void* state);
    static void on_last_byte(uc_engine*, uc_mem_type, uint64_t address, int size, int64_t, void* state);
    static void on_read(uc_engine*, uc_mem_type, uint64_t address, int size, int64_t, void* state);
    static void on_watched_read(uc_engine*, uc_mem_type, uint64_t address, int size, int64_t, void* state);
    static bool on_unmapped(uc_engine*, uc_mem_type type, uint64_t address, int size, int64_t, void* state);
    static bool on_invalid_instruction(uc_engine*, void* state);
    template <typename Action> static void guarded(void* state, Action action);

    Stop run();
    void serve(uint8_t number);
    void count_block();
    void check_instruction(uint64_t address);
    void check_word_wrap(uint64_t address, int size);
    void check_write(uint64_t address, int size);
    void check_read(uint64_t address, int size);
    [[noreturn]] void unmapped(uc_mem_type type, uint64_t address, int size);
    [[noreturn]] void invalid_instruction();
    Fault unrequested_stop(uc_err error) const;

    void stop_with(std::exception_ptr error);
    [[noreturn]] void throw_fault(const std::string& what);
    std::string here() const;
    uint16_t cs() const { return static_cast<uint16_t>(engine.read(UC_X86_REG_CS)); }
    uint16_t ip() const { return static_cast<uint16_t>(engine.read(UC_X86_REG_IP)); }
    ProgramSegment segment() const { return {memory, program_segment}; }
    uint32_t stack_pointer() const;  // offset of SS:SP in the program's segment

    pc::Machine& machine;
    const Options options;
    std::array<uint8_t, segment_size> memory{};  // declared before the engine, which runs on it
    const LoadedProgram program;
    MemoryGuard guard;
    UnicornEngine engine;
    const uint32_t initial_stack_pointer;

    enum class Request { none, wait_for_key, exit };
    Request request = Request::none;  // why a hook stopped the engine
    bool exited = false;
    std::exception_ptr fault;         // a fault ends the program for good
    uint64_t blocks_since_key = 0;
    uint64_t instructions = 0;
    // By offset in the segment: whether the instruction there was found to run
    // on an 8086, and whether its shift count must be looked at each time.
    enum class Verdict : uint8_t { unseen, alike, by_cl };
    std::vector<Verdict> verdicts;
    std::function<void(uint8_t)> service_observer;
    std::function<void(uint16_t, uint16_t)> instruction_observer;
    std::function<void(uint16_t, int)> read_observer;
};

EmulatedPc::State::State(std::span<const uint8_t> exe_file, pc::Machine& machine, Options options)
    : machine(machine),
      options(options),
      program(load_mz(exe_file, program_segment, memory)),
      guard(memory, program.image_end, options.code_end),
      initial_stack_pointer(linear(program.ss, program.sp) - segment_base) {
    // Only the program's segment exists, so a stray access fails loudly.
    engine.map(segment_base, memory);
    engine.write(UC_X86_REG_CS, program.cs);
    engine.write(UC_X86_REG_IP, program.ip);
    engine.write(UC_X86_REG_SS, program.ss);
    engine.write(UC_X86_REG_ESP, program.sp);
    engine.write(UC_X86_REG_DS, program.prefix_segment);
    engine.write(UC_X86_REG_ES, program.prefix_segment);
    engine.write(UC_X86_REG_EFLAGS, interrupt_enable_flag | reserved_flag);

    engine.add_hook(UC_HOOK_INTR, reinterpret_cast<void*>(on_interrupt), this);
    engine.add_hook(UC_HOOK_BLOCK, reinterpret_cast<void*>(on_block), this);
    engine.add_hook(UC_HOOK_MEM_UNMAPPED, reinterpret_cast<void*>(on_unmapped), this);
    engine.add_hook(UC_HOOK_INSN_INVALID, reinterpret_cast<void*>(on_invalid_instruction), this);
    engine.add_hook(UC_HOOK_MEM_WRITE, reinterpret_cast<void*>(on_write), this, segment_base,
                    segment_base + segment_size - 1);
    if (guard.guards_reads())
        engine.add_hook(UC_HOOK_MEM_READ, reinterpret_cast<void*>(on_read), this,
                        segment_base + program.image_end, segment_base + segment_size - 1);
    if (options.count_instructions || options.only_8086)
        engine.add_hook(UC_HOOK_CODE, reinterpret_cast<void*>(on_instruction), this);
    if (options.only_8086) {
        verdicts.assign(segment_size, Verdict::unseen);
        // A word at offset FFFFh wraps to offset 0 on the 8086 and faults on a 386.
        engine.add_hook(UC_HOOK_MEM_READ, reinterpret_cast<void*>(on_last_byte), this, segment_base + segment_size - 1,
                        segment_base + segment_size - 1);
    }
}

template <typename Action>
void EmulatedPc::State::guarded(void* state, Action action) {
    auto& self = *static_cast<State*>(state);
    if (self.fault) return;
    try {
        action(self);
    } catch (...) {
        self.stop_with(std::current_exception());
    }
}

void EmulatedPc::State::on_interrupt(uc_engine*, uint32_t number, void* state) {
    guarded(state, [number](State& self) { self.serve(static_cast<uint8_t>(number)); });
}

void EmulatedPc::State::on_block(uc_engine*, uint64_t, uint32_t, void* state) {
    guarded(state, [](State& self) { self.count_block(); });
}

void EmulatedPc::State::on_instruction(uc_engine*, uint64_t address, uint32_t, void* state) {
    auto& self = *static_cast<State*>(state);
    ++self.instructions;
    if (self.instruction_observer)
        guarded(state, [address](State& self) {
            self.instruction_observer(static_cast<uint16_t>(address - segment_base),
                                      static_cast<uint16_t>(self.engine.read(UC_X86_REG_CX)));
        });
    if (self.options.only_8086) guarded(state, [address](State& self) { self.check_instruction(address); });
}

void EmulatedPc::State::on_last_byte(uc_engine*, uc_mem_type, uint64_t address, int size, int64_t, void* state) {
    guarded(state, [=](State& self) { self.check_word_wrap(address, size); });
}

void EmulatedPc::State::on_write(uc_engine*, uc_mem_type, uint64_t address, int size, int64_t, void* state) {
    guarded(state, [=](State& self) { self.check_write(address, size); });
}

void EmulatedPc::State::on_read(uc_engine*, uc_mem_type, uint64_t address, int size, int64_t, void* state) {
    guarded(state, [=](State& self) { self.check_read(address, size); });
}

void EmulatedPc::State::on_watched_read(uc_engine*, uc_mem_type, uint64_t address, int size, int64_t,
                                        void* state) {
    guarded(state, [=](State& self) { self.read_observer(static_cast<uint16_t>(address - segment_base), size); });
}

bool EmulatedPc::State::on_unmapped(uc_engine*, uc_mem_type type, uint64_t address, int size, int64_t,
                                    void* state) {
    guarded(state, [=](State& self) { self.unmapped(type, address, size); });
    return false;
}

bool EmulatedPc::State::on_invalid_instruction(uc_engine*, void* state) {
    guarded(state, [](State& self) { self.invalid_instruction(); });
    return false;
}

void EmulatedPc::State::serve(uint8_t number) {
    // Thousands of ints draw one page: the registers cross in one read, and
    // only those a service changed go back.
    const auto [ax, bx, cx, dx, ds, cs, ip, flags] = engine.read(std::array{
        UC_X86_REG_AX, UC_X86_REG_BX, UC_X86_REG_CX, UC_X86_REG_DX, UC_X86_REG_DS, UC_X86_REG_CS,
        UC_X86_REG_IP, UC_X86_REG_EFLAGS});
    // The CPU raises interrupts of its own (divide error, int3) with no
    // "int n" before IP; no service answers those.
    const std::span<const uint8_t> site = segment().from(cs, static_cast<uint16_t>(ip - 2));
    if (site.size() < 2 || site[0] != int_opcode || site[1] != number)
        throw_fault("the CPU raised interrupt " + hex(number, 2) + "h");

    const ServiceRegisters before{
        .ax = static_cast<uint16_t>(ax),
        .bx = static_cast<uint16_t>(bx),
        .cx = static_cast<uint16_t>(cx),
        .dx = static_cast<uint16_t>(dx),
        .ds = static_cast<uint16_t>(ds),
        .cs = static_cast<uint16_t>(cs),
        .ip = static_cast<uint16_t>(ip),
        .carry = (flags & carry_flag) != 0,
    };
    ServiceRegisters after = before;
    const ServiceResult result = serve_interrupt(number, after, segment(), machine);
    for (const auto& [reg, field] : service_results)
        if (after.*field != before.*field) engine.write(reg, after.*field);
    if (after.carry != before.carry) engine.write(UC_X86_REG_EFLAGS, flags ^ carry_flag);

    if (service_observer && result != ServiceResult::waiting_for_key) service_observer(number);
    switch (result) {
    case ServiceResult::done:
        break;
    case ServiceResult::key_read:
        blocks_since_key = 0;
        break;
    case ServiceResult::waiting_for_key:
        blocks_since_key = 0;
        // The int runs again on the next run(); count it then.
        if (options.count_instructions) --instructions;
        request = Request::wait_for_key;
        engine.stop();
        break;
    case ServiceResult::exited:
        request = Request::exit;
        engine.stop();
        break;
    }
}

void EmulatedPc::State::count_block() {
    if (++blocks_since_key > options.runaway_blocks)
        throw Runaway(here() + ": runaway: more than " + std::to_string(options.runaway_blocks) +
                      " blocks executed since the last key read");
}

void EmulatedPc::State::check_instruction(uint64_t address) {
    const uint32_t offset = static_cast<uint32_t>(address - segment_base);
    Verdict& verdict = verdicts.at(offset);
    if (verdict == Verdict::alike) return;
    // The longest 8086 instruction, prefixes and all, is well within 16 bytes.
    const std::span<const uint8_t> code = std::span<const uint8_t>(memory).subspan(offset).first(
        std::min<std::size_t>(16, segment_size - offset));
    std::optional<uint8_t> cl;
    if (verdict == Verdict::by_cl || shifts_by_cl(code)) cl = static_cast<uint8_t>(engine.read(UC_X86_REG_CL));
    if (const std::optional<std::string> missing = missing_on_8086(code, cl)) {
        std::string bytes;
        for (const uint8_t byte : code.first(std::min<std::size_t>(4, code.size()))) bytes += " " + hex(byte, 2);
        throw_fault("an instruction the 8086 lacks (bytes" + bytes + "): " + *missing);
    }
    verdict = cl ? Verdict::by_cl : Verdict::alike;
}

void EmulatedPc::State::check_word_wrap(uint64_t address, int size) {
    if (size > 1)
        throw_fault("a " + std::to_string(size) + "-byte access at offset " +
                    hex(static_cast<uint32_t>(address - segment_base), 4) +
                    ", which runs past the segment's end: the 8086 wraps it to offset 0000");
}

void EmulatedPc::State::check_write(uint64_t address, int size) {
    if (options.only_8086 && address - segment_base + size > segment_size) check_word_wrap(address, size);
    if (const auto wrong = guard.check_write(static_cast<uint32_t>(address - segment_base), size))
        throw_fault(*wrong);
}

void EmulatedPc::State::check_read(uint64_t address, int size) {
    if (const auto wrong = guard.check_read(static_cast<uint32_t>(address - segment_base), size, stack_pointer()))
        throw_fault(*wrong);
}

void EmulatedPc::State::unmapped(uc_mem_type type, uint64_t address, int size) {
    const char* kind = type == UC_MEM_FETCH_UNMAPPED ? "fetch" : type == UC_MEM_WRITE_UNMAPPED ? "write" : "read";
    throw_fault("a " + std::to_string(size) + "-byte " + kind + " at linear address " + hex(address, 5) +
                ", outside the program's segment " + segment_address(program_segment, 0) + " to " +
                segment_address(program_segment, 0xFFFF));
}

void EmulatedPc::State::invalid_instruction() {
    const std::span<const uint8_t> code = segment().from(cs(), ip());
    std::string bytes;
    for (uint8_t byte : code.first(std::min<std::size_t>(3, code.size()))) bytes += " " + hex(byte, 2);
    throw_fault("invalid instruction (bytes" + bytes + ")");
}

// The engine ended the run with no request of ours: the program halted the
// CPU, or the engine gave up on it.
Fault EmulatedPc::State::unrequested_stop(uc_err error) const {
    if (error != UC_ERR_OK) return Fault(here() + ": the emulated CPU failed: " + uc_strerror(error));
    const uint16_t hlt_ip = static_cast<uint16_t>(ip() - 1);
    const std::span<const uint8_t> before = segment().from(cs(), hlt_ip);
    if (!before.empty() && before[0] == hlt_opcode)
        return Fault("at " + segment_address(cs(), hlt_ip) + ": hlt, the program halts the CPU and would hang");
    return Fault(here() + ": the emulated CPU stopped for no reason of ours");
}

void EmulatedPc::State::stop_with(std::exception_ptr error) {
    if (!fault) fault = error;  // the first fault is the one to report
    engine.stop();
}

void EmulatedPc::State::throw_fault(const std::string& what) {
    throw Fault(here() + ": " + what);
}

std::string EmulatedPc::State::here() const {
    return "at " + segment_address(cs(), ip());
}

uint32_t EmulatedPc::State::stack_pointer() const {
    const auto [ss, sp] = engine.read(std::array{UC_X86_REG_SS, UC_X86_REG_SP});
    return linear(static_cast<uint16_t>(ss), static_cast<uint16_t>(sp)) - segment_base;
}

Stop EmulatedPc::State::run() {
    if (fault) std::rethrow_exception(fault);
    if (exited) return Stop::exited;
    request = Request::none;
    const uc_err error = engine.start(linear(cs(), ip()));
    if (!fault && (error != UC_ERR_OK || request == Request::none))
        fault = std::make_exception_ptr(unrequested_stop(error));
    if (fault) std::rethrow_exception(fault);
    exited = request == Request::exit;
    return exited ? Stop::exited : Stop::waiting_for_key;
}

EmulatedPc::EmulatedPc(std::span<const uint8_t> exe_file, pc::Machine& machine, Options options)
    : state_(std::make_unique<State>(exe_file, machine, options)) {}

EmulatedPc::~EmulatedPc() = default;

Stop EmulatedPc::run() {
    return state_->run();
}

uint16_t EmulatedPc::deepest_stack() const {
    return state_->guard.stack_depth(state_->initial_stack_pointer);
}

uint64_t EmulatedPc::instructions() const {
    return state_->instructions;
}

void EmulatedPc::on_instruction(std::function<void(uint16_t offset, uint16_t cx)> observer) {
    state_->instruction_observer = std::move(observer);
}

void EmulatedPc::on_service(std::function<void(uint8_t number)> observer) {
    state_->service_observer = std::move(observer);
}

void EmulatedPc::watch_reads(uint16_t begin, uint16_t end, std::function<void(uint16_t address, int size)> observer) {
    if (begin >= end) return;
    state_->read_observer = std::move(observer);
    state_->engine.add_hook(UC_HOOK_MEM_READ, reinterpret_cast<void*>(State::on_watched_read), state_.get(),
                            segment_base + begin, segment_base + end - 1u);
}

}  // namespace emu
