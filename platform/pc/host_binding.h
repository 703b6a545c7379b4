// SPDX-License-Identifier: MIT
// What ties the host core's services to the HostViewer running it: the
// simulated PC they act on, the core's document block, and the way back to
// the runner when a key read finds the queue empty.
#pragma once

#include "platform/pc/pc_machine.h"

#include <cstddef>
#include <cstdint>

namespace pc::host_binding {

constexpr std::size_t document_block_size = 0x10000;  // the program's whole segment

// The machine of the HostViewer that exists; only called while it runs the core.
Machine& machine();

// Hands control back to HostViewer::run, which reports a key wait; returns
// when the next run() resumes the core.
void wait_for_key();

}  // namespace pc::host_binding

// The host core reads its document block from here.
extern "C" uint8_t pc_document_block[pc::host_binding::document_block_size];
