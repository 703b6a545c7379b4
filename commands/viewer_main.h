// SPDX-License-Identifier: MIT-0
// The viewer's one entry point, for whatever starts it: the DOS start-up
// routine, or a host runner.
#pragma once

// Runs start-up and the command loop; returns when the reader quits.
extern "C" void viewer_main();
