// SPDX-License-Identifier: MIT
// The simulated PC's keyboard queue and its DOS services.
#include "platform/pc/pc_machine.h"

#include <algorithm>
#include <utility>

namespace pc {

Machine::Machine(std::filesystem::path sandbox, FolderPolicy policy)
    : sandbox_(std::move(sandbox)), files_(sandbox_, policy) {}

void Machine::push_key(Key key) { keys_.push_back(key); }

std::optional<Key> Machine::take_key() {
    if (keys_.empty()) return std::nullopt;
    if (observer_) observer_(snapshot());
    rows_drawn_.reset();
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

void Machine::display_string(std::span<const uint8_t> text) {
    for (const uint8_t character : text) teletype(character);
}

std::optional<uint16_t> Machine::create_file(std::string_view name) {
    ++file_calls_;
    if (creates_refused_) {
        file_error_ = DosError::access_denied;
        return std::nullopt;
    }
    return handle_or_error(files_.create(name));
}

std::optional<uint16_t> Machine::open_file(std::string_view name) {
    ++file_calls_;
    return handle_or_error(files_.open(name));
}

std::optional<uint16_t> Machine::handle_or_error(std::optional<uint16_t> handle) {
    if (!handle) file_error_ = files_.last_error();
    return handle;
}

std::optional<uint16_t> Machine::write_file(uint16_t handle, std::span<const uint8_t> data) {
    ++file_calls_;
    data = data.first(std::min<std::size_t>(data.size(), UINT16_MAX));  // DOS counts in 16 bits
    if (!files_.is_console(handle)) return files_.write(handle, data);
    display_string(data);
    return static_cast<uint16_t>(data.size());
}

bool Machine::close_file(uint16_t handle) {
    ++file_calls_;
    return files_.close(handle);
}

std::filesystem::path Machine::printer_capture(int printer) const {
    return sandbox_ / printer_capture_name(printer);
}

}  // namespace pc
