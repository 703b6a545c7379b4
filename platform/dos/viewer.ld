/* SPDX-License-Identifier: MIT-0 */
/* The viewer area: the start-up routine at 0x023D, where the entry stub calls
   it, then the code, then every static item with its stored value, nothing
   padded. The document block follows directly. */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(viewer_start)

SECTIONS
{
  . = 0x023D;
  .text : SUBALIGN(1) {
    KEEP(*(.text.viewer_start))
    *(.text .text.*)
  }
  viewer_code_end = .;
  .data . : SUBALIGN(1) {
    *(.data .data.*)
  }
  document_block = .;
  /DISCARD/ : { *(.note .note.*) }
}

/* Everything else in the segment belongs to the document and the stack. */
ASSERT(document_block <= 0x1400, "the viewer area has grown past 0x1400")
