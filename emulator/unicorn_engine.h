// SPDX-License-Identifier: MIT
// Owns one unicorn x86 engine in 16-bit real mode, with the few calls the
// emulated PC makes of it.
#pragma once

#include <unicorn/unicorn.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace emu {

class UnicornEngine {
public:
    UnicornEngine();
    ~UnicornEngine();
    UnicornEngine(const UnicornEngine&) = delete;
    UnicornEngine& operator=(const UnicornEngine&) = delete;

    // The engine runs on memory the caller owns, which must outlive it.
    void map(uint32_t linear_address, std::span<uint8_t> memory);

    // Hooks on [begin, end]; begin > end means everywhere.
    void add_hook(int type, void* callback, void* user_data, uint64_t begin = 1, uint64_t end = 0);

    uint32_t read(uc_x86_reg reg) const;
    void write(uc_x86_reg reg, uint32_t value);
    // Several at once, in one call into the engine.
    template <std::size_t count>
    std::array<uint32_t, count> read(const std::array<uc_x86_reg, count>& regs) const {
        std::array<int, count> ids;
        std::array<uint64_t, count> buffers{};
        std::array<void*, count> pointers;
        for (std::size_t i = 0; i < count; ++i) {
            ids[i] = regs[i];
            pointers[i] = &buffers[i];
        }
        read_batch(ids.data(), pointers.data(), count);
        std::array<uint32_t, count> values;
        for (std::size_t i = 0; i < count; ++i) values[i] = static_cast<uint32_t>(buffers[i]);
        return values;
    }

    // Runs from a linear address until a hook stops it or the CPU does.
    uc_err start(uint32_t linear_address);
    // Asks a running engine to stop; called from hooks, it cannot fail.
    void stop() noexcept;

private:
    void read_batch(int* ids, void** buffers, std::size_t count) const;

    uc_engine* engine_ = nullptr;
};

}  // namespace emu
