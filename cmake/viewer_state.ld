/* SPDX-License-Identifier: MIT */
/* Gathers the host core's static state into one section; the linker then
   defines __start_viewer_state and __stop_viewer_state around it. */
SECTIONS
{
  viewer_state : { *(.data .data.* .bss .bss.*) }
}
